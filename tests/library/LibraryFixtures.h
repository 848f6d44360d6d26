// What the library tests share: their fixture files and the length of a list.
#pragma once
#include <string>

inline std::string fixture_path(const std::string& name) {
    return std::string(VORODID_FIXTURES) + "/library/" + name;
}

template <class T>
int list_length(T* first) {
    int n = 0;
    for (; first; first = first->next) n++;
    return n;
}

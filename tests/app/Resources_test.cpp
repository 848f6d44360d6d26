// The resource script: every menu, accelerator table, string, picture and pointer that
// the program loads is there, with the command identifiers, captions and keys that the
// command dispatcher and the ZaroreDaz handle.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "VORODID.h"

namespace {

HINSTANCE module() { return GetModuleHandleA(nullptr); }

struct Item {
    UINT id = 0;
    std::string text;
    HMENU sub = nullptr;
    bool separator = false;
    bool grayed = false;
};

Item menu_item(HMENU menu, int pos) {
    char text[256] = "";
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_STRING | MIIM_SUBMENU | MIIM_FTYPE | MIIM_STATE;
    info.dwTypeData = text;
    info.cch = sizeof text;
    Item it;
    if (!GetMenuItemInfoA(menu, pos, TRUE, &info)) return it;
    it.id = info.wID;
    it.text = text;
    it.sub = info.hSubMenu;
    it.separator = (info.fType & MFT_SEPARATOR) != 0;
    it.grayed = (info.fState & MFS_GRAYED) != 0;
    return it;
}

std::vector<Item> menu_items(HMENU menu) {
    std::vector<Item> items;
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) items.push_back(menu_item(menu, i));
    return items;
}

// Command identifier -> caption of every command item of the menu and its submenus;
// an identifier found twice is a failure.
void collect_commands(HMENU menu, std::map<UINT, std::string>& out) {
    for (const Item& it : menu_items(menu)) {
        if (it.sub) {
            collect_commands(it.sub, out);
        } else if (!it.separator) {
            EXPECT_EQ(out.count(it.id), 0u) << "command " << it.id << " appears twice";
            out[it.id] = it.text;
        }
    }
}

// The first submenu of the menu bar whose caption is the given text.
HMENU submenu_named(HMENU menu, const std::string& caption) {
    for (const Item& it : menu_items(menu))
        if (it.sub && it.text == caption) return it.sub;
    return nullptr;
}

struct MenuHandle {
    HMENU h;
    explicit MenuHandle(const char* name) : h(LoadMenuA(module(), name)) {}
    ~MenuHandle() {
        if (h) DestroyMenu(h);
    }
};

}  // namespace

TEST(Resources, NamedResourcesLoad) {
    for (const char* name :
         {"VOZORAR2", "VOZORAR2_DISABLED", "POPMENU1", "POPMENU2", "POPMENU3", "POPMENU4"}) {
        MenuHandle m(name);
        EXPECT_NE(m.h, nullptr) << "menu " << name;
    }
    for (const char* name : {"VOZORAR2", "VOZORAR2_DISABLED", "VOZORAR2_DISABLED_2"})
        EXPECT_NE(LoadAcceleratorsA(module(), name), nullptr) << "accelerators " << name;
    EXPECT_NE(LoadIconA(module(), "VOZORAR2"), nullptr);
    for (const char* name :
         {"IDC_CELL1", "IDC_CELL2", "IDC_CELL3", "IDC_CELL4", "IDC_CELL5", "IDC_CELL8", "IDC_CELL16"})
        EXPECT_NE(LoadCursorA(module(), name), nullptr) << "cursor " << name;
}

TEST(Resources, NumberedPicturesLoad) {
    struct Case {
        int id;
        int width, height;
    };
    const Case bitmaps[] = {{IDB_TOOLBAR, 18 * 16, 15},
                            {IDB_ARROW_UP, 16, 16},
                            {IDB_ARROW_DOWN, 16, 16},
                            {IDB_ARROW_LEFT, 16, 16},
                            {IDB_ARROW_RIGHT, 16, 16}};
    for (const Case& c : bitmaps) {
        HBITMAP bmp = LoadBitmapA(module(), MAKEINTRESOURCEA(c.id));
        ASSERT_NE(bmp, nullptr) << "bitmap " << c.id;
        BITMAP info{};
        GetObjectA(bmp, sizeof info, &info);
        EXPECT_EQ(info.bmWidth, c.width) << "bitmap " << c.id;
        EXPECT_EQ(info.bmHeight, c.height) << "bitmap " << c.id;
        DeleteObject(bmp);
    }
    for (int id : {IDI_SMALL_OPENING, IDI_LARGE_OPENING, IDI_ARROW_UP, IDI_ARROW_DOWN, IDI_ARROW_LEFT,
                   IDI_ARROW_RIGHT}) {
        HANDLE icon = LoadImageA(module(), MAKEINTRESOURCEA(id), IMAGE_ICON, 32, 32, 0);
        EXPECT_NE(icon, nullptr) << "icon " << id;
        if (icon) DestroyIcon((HICON)icon);
    }
}

// Each pointer frames a cell of its own size: the hot spot is the cell's top-left pixel,
// the frame inverts the ring just outside the cell and leaves the cell itself alone.
TEST(Resources, CellPointersFrameTheirCellSize) {
    for (int n : {1, 2, 3, 4, 5, 8, 16}) {
        std::string name = "IDC_CELL" + std::to_string(n);
        HCURSOR cur = LoadCursorA(module(), name.c_str());
        ASSERT_NE(cur, nullptr) << name;
        ICONINFO ii{};
        ASSERT_TRUE(GetIconInfo(cur, &ii)) << name;
        EXPECT_FALSE(ii.fIcon);
        EXPECT_EQ(ii.xHotspot, 8u) << name;
        EXPECT_EQ(ii.yHotspot, 8u) << name;

        // A monochrome pointer keeps its AND mask above its XOR mask in one bitmap.
        BITMAP bm{};
        GetObjectA(ii.hbmMask, sizeof bm, &bm);
        ASSERT_EQ(bm.bmWidth, 32) << name;
        ASSERT_EQ(bm.bmHeight, 64) << name;
        struct {
            BITMAPINFOHEADER h;
            RGBQUAD colors[2];
        } bi{};
        bi.h.biSize = sizeof bi.h;
        bi.h.biWidth = 32;
        bi.h.biHeight = -64;
        bi.h.biPlanes = 1;
        bi.h.biBitCount = 1;
        std::vector<unsigned char> bits(4 * 64);
        HDC dc = GetDC(nullptr);
        int rows = GetDIBits(dc, ii.hbmMask, 0, 64, bits.data(), (BITMAPINFO*)&bi, DIB_RGB_COLORS);
        ReleaseDC(nullptr, dc);
        ASSERT_EQ(rows, 64) << name;
        auto bit = [&](int x, int y) { return (bits[y * 4 + x / 8] >> (7 - x % 8)) & 1; };
        auto inverted = [&](int x, int y) { return bit(x, y) == 1 && bit(x, y + 32) == 1; };
        auto clear = [&](int x, int y) { return bit(x, y) == 1 && bit(x, y + 32) == 0; };
        EXPECT_TRUE(inverted(7, 7)) << name;
        EXPECT_TRUE(inverted(8 + n, 8 + n)) << name;
        EXPECT_TRUE(clear(8, 8)) << name;
        EXPECT_TRUE(clear(7 + n, 7 + n)) << name;
        EXPECT_TRUE(clear(9 + n, 9 + n)) << name;
        DeleteObject(ii.hbmMask);
        if (ii.hbmColor) DeleteObject(ii.hbmColor);
    }
}

TEST(Resources, MainMenuHasEveryCommandWithItsCaption) {
    const std::map<UINT, std::string> expected = {
        // File
        {100, "&New Project"},
        {101, "&Open Project..."},
        {102, "&Save Project"},
        {103, "Save Project &As..."},
        {251, "Project &Description..."},
        {4074, "Save S&ketchPad to .BMP File..."},
        {4148, "&Weather File\t(.WTH)"},
        {4146, "Outdoor &Contaminant File\t(.CTM)"},
        {4149, "W&PC File\t(.WPC)"},
        {4134, "Continuous &Values File\t(.CVF)"},
        {4145, "&Discrete Values File\t(.DVF)"},
        {4147, "&Path Location Data File\t(.PLD)"},
        {4153, "&Age of Air File\t(.AGE)"},
        {4152, "Air Change &Rate File\t(.ACH)"},
        {4159, "Contaminant &Box-Whisker File\t(.CBW)"},
        {4160, "Contaminant &Summary File\t(.CSM)"},
        {4163, "Zefrin&W Log File\t(.LOG)"},
        {4161, "Zefrin&X Log File\t(.LOG)"},
        {4155, "&Controls Log File\t(.LOG)"},
        {4150, "&Duct Balance File\t(.BAL)"},
        {4154, "&Exposure Results File\t(.EBW)"},
        {4151, "&Validation Test File\t(.VAL)"},
        {4106, "none"},
        {106, "E&xit"},
        // Edit
        {201, "Cu&t\tCtrl+X"},
        {202, "&Copy\tCtrl+C"},
        {203, "&Paste\tCtrl+V"},
        {4030, "&Delete\tDel"},
        {4116, "Delete &Network\tCtrl+Del"},
        {204, "&Find...\tCtrl+F"},
        {205, "&Replace...\tCtrl+R"},
        // View
        {300, "&Normal Mode\tAlt+N"},
        {301, "&Results Mode\tAlt+R"},
        {302, "&Wind Pressure Mode\tAlt+W"},
        {4122, "&User Set"},
        {4121, "&Weather File"},
        {4120, "W&PC"},
        {4061, "R&esults Display Window"},
        {4071, "Control &Links\tAlt+L"},
        {4034, "&Next Time Step\tEnd"},
        {4035, "&Previous Time Step\tHome"},
        {4037, "&First Time Step\tCtl+Home"},
        {4036, "&Last Time Step\tCtl+End"},
        {4111, "Jump &Ahead\tShift+End"},
        {4112, "Jump &Back\tShift+Home"},
        {4113, "&Go to Date/Time...\tCtrl+G"},
        {252, "L&arger Icons\tCtl+PgUp"},
        {253, "S&maller Icons\tCtl+PgDwn"},
        {4165, "S&ketch Navigator"},
        {285, "Floa&ting Status\tCtrl+T"},
        {294, "Color D&ucts\tCtrl+U"},
        {4088, "Color &Zones\tCtrl+Z"},
        {293, "Du&ct Coloring...\tAlt+D"},
        {4053, "&Options..."},
        // Level
        {401, "&Edit Level Data ...\tF8"},
        {403, "&Copy Level"},
        {406, "&Above current level"},
        {407, "&Below current level"},
        {404, "&Above current level"},
        {405, "&Below current level"},
        {402, "&Delete Level"},
        {400, "Reveal Level &Below\tCtrl+Shift+B"},
        {408, "Level &Above     PgUp"},
        {409, "Level Belo&w      PgDwn"},
        {410, "&Top Level"},
        {411, "&Bottom Level"},
        {412, "&Level..."},
        {4027, "Check C&urrent Level"},
        // Tools
        {4011, "Draw &Walls\tCtrl+W"},
        {4012, "Draw &Boxes\tCtrl+B"},
        {4015, "Draw &Ducts\tCtrl+D"},
        {4014, "Draw &Links\tCtrl+L"},
        {4099, "Delete by &Region"},
        {4097, "Delete by Bo&x"},
        {4102, "Delete by &Coordinates..."},
        {4040, "&Zone\tZ"},
        {4042, "&Ambient\tA"},
        {4041, "&Phantom\tP"},
        {4043, "&Flow Path\tF"},
        {4044, "Air &Handling System\tH"},
        {4045, "Supply (&Inlet)\tI"},
        {4046, "Return (&Outlet)\tO"},
        {4047, "&Source/Sink\tS"},
        {4048, "E&xposure\tX"},
        {4049, "A&nnotation\tN"},
        // Data
        {4018, "&Airflow Elements..."},
        {4020, "&Duct Elements..."},
        {4055, "Wind &Pressure Profiles..."},
        {4067, "&Dimensionless..."},
        {4068, "&Temperature..."},
        {4069, "&Dimensionless..."},
        {4070, "&Temperature..."},
        {4058, "&Occupancy Schedules..."},
        {4017, "&Contaminants..."},
        {4073, "Sp&ecies..."},
        {4019, "&Source/Sinks..."},
        {4056, "&Filters..."},
        {4057, "&Kinetic Reactions..."},
        {4077, "&Continuous Values File..."},
        {4078, "&Discrete Values File..."},
        {257, "&Super Elements..."},
        // Weather
        {4029, "Edit &Weather Data...\tF7"},
        {4075, "&Create WPC File ..."},
        // Simulation
        {4026, "&Run Simulation"},
        {4022, "Set Simulation &Parameters...\tF4"},
        {4052, "Plot &Airflow Results..."},
        {4051, "Plot &Contaminant Results..."},
        {4060, "Plot &Exposure Results..."},
        {4038, "Exp&ort Results...\tF5"},
        {4054, "Generate &Shaft Report"},
        {4024, "Create ZEFRIN&X Input File"},
        {4062, "Create &TRNSYS Input File"},
        // Help
        {900, "&Help Contents..."},
        {904, "&About ZEFRIN..."},
    };
    MenuHandle m("VOZORAR2");
    ASSERT_NE(m.h, nullptr);
    std::map<UINT, std::string> found;
    collect_commands(m.h, found);
    for (const auto& [id, caption] : expected) {
        auto it = found.find(id);
        if (it == found.end())
            ADD_FAILURE() << "no menu item " << id << " \"" << caption << "\"";
        else
            EXPECT_EQ(it->second, caption) << "menu item " << id;
    }
    for (const auto& [id, caption] : found)
        EXPECT_EQ(expected.count(id), 1u) << "unexpected menu item " << id << " \"" << caption << "\"";
    // The older-format copies are reached by no menu item.
    for (UINT id : {4178u, 4181u, 4184u}) EXPECT_EQ(found.count(id), 0u) << id;
}

// The places the program finds by position: the View menu third (the main window's
// right-click menu), "Recent &Projects" as the tenth item of the File menu, the Draw Icon
// submenu led by 4040 and the items of each Paste Level and Insert Blank Level submenu.
TEST(Resources, MainMenuLayout) {
    MenuHandle m("VOZORAR2");
    ASSERT_NE(m.h, nullptr);
    std::vector<std::string> tops;
    for (const Item& it : menu_items(m.h)) {
        EXPECT_NE(it.sub, nullptr) << it.text;
        tops.push_back(it.text);
    }
    EXPECT_EQ(tops, (std::vector<std::string>{"&File", "&Edit", "&View", "&Level", "&Tools", "&Data",
                                              "&Weather", "&Simulation", "&Help"}));

    HMENU view = GetSubMenu(m.h, 2);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(GetMenuItemID(view, 0), (UINT)IDM_NORMAL_MODE);

    HMENU file = GetSubMenu(m.h, 0);
    Item recent = menu_item(file, 9);
    EXPECT_EQ(recent.text, "Recent &Projects");
    ASSERT_NE(recent.sub, nullptr);
    ASSERT_EQ(GetMenuItemCount(recent.sub), 1);
    EXPECT_EQ(GetMenuItemID(recent.sub, 0), (UINT)IDM_RECENT_NONE);

    // Nothing is copied yet, so both Paste Level items start grey; the others do not.
    HMENU level = submenu_named(m.h, "&Level");
    ASSERT_NE(level, nullptr);
    for (const char* caption : {"&Paste Level", "&Insert Blank Level"}) {
        HMENU sub = submenu_named(level, caption);
        ASSERT_NE(sub, nullptr) << caption;
        std::vector<Item> items = menu_items(sub);
        ASSERT_EQ(items.size(), 2u) << caption;
        bool paste = std::string(caption) == "&Paste Level";
        EXPECT_EQ(items[0].id, paste ? 406u : 404u);
        EXPECT_EQ(items[1].id, paste ? 407u : 405u);
        EXPECT_EQ(items[0].grayed, paste);
        EXPECT_EQ(items[1].grayed, paste);
    }
}

// The Draw Icon submenu is greyed by the rules of "POPMENU1", which go by position, so
// its items must stand where the matching pop-up items stand.
TEST(Resources, DrawIconSubmenuMatchesIconPopupPositions) {
    MenuHandle main("VOZORAR2"), pop("POPMENU1");
    ASSERT_NE(main.h, nullptr);
    ASSERT_NE(pop.h, nullptr);
    HMENU draw = nullptr;
    HMENU tools = submenu_named(main.h, "&Tools");
    ASSERT_NE(tools, nullptr);
    for (const Item& it : menu_items(tools))
        if (it.sub && GetMenuItemID(it.sub, 0) == (UINT)IDM_ICON_ZONE) draw = it.sub;
    ASSERT_NE(draw, nullptr);
    const std::map<UINT, UINT> popup_of = {{4040, 4004}, {4042, 4001}, {4041, 4002}, {4043, 4003},
                                           {4044, 4005}, {4045, 4006}, {4046, 4007}, {4047, 4008},
                                           {4048, 4009}, {4049, 4010}};
    std::vector<Item> a = menu_items(draw), b = menu_items(GetSubMenu(pop.h, 0));
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].separator, b[i].separator) << "position " << i;
        if (!a[i].separator) {
            ASSERT_EQ(popup_of.count(a[i].id), 1u) << a[i].id;
            EXPECT_EQ(popup_of.at(a[i].id), b[i].id) << "position " << i;
        }
    }
}

TEST(Resources, PopupMenus) {
    struct Entry {
        UINT id;  // 0 for a separator
        const char* text;
    };
    struct Case {
        const char* menu;
        std::vector<Entry> items;
    };
    const Case cases[] = {
        {"POPMENU1",
         {{4004, "Zone"},
          {4001, "Ambient"},
          {4002, "Phantom"},
          {0, ""},
          {4003, "Flow Path"},
          {0, ""},
          {4005, "Air Handling System"},
          {4006, "Supply"},
          {4007, "Return"},
          {0, ""},
          {4008, "Source/Sink"},
          {4009, "Exposure"},
          {0, ""},
          {4010, "Annotation"}}},
        {"POPMENU2", {{4193, "Plot Airflow Results"}}},
        {"POPMENU3", {{4192, "Plot Contaminants"}}},
        {"POPMENU4", {{4196, "Plot Exposure Results"}}},
    };
    for (const Case& c : cases) {
        MenuHandle m(c.menu);
        ASSERT_NE(m.h, nullptr) << c.menu;
        HMENU sub = GetSubMenu(m.h, 0);
        ASSERT_NE(sub, nullptr) << c.menu;
        std::vector<Item> items = menu_items(sub);
        ASSERT_EQ(items.size(), c.items.size()) << c.menu;
        for (size_t i = 0; i < items.size(); ++i) {
            if (c.items[i].id == 0) {
                EXPECT_TRUE(items[i].separator) << c.menu << " position " << i;
            } else {
                EXPECT_EQ(items[i].id, c.items[i].id) << c.menu << " position " << i;
                EXPECT_EQ(items[i].text, c.items[i].text) << c.menu << " position " << i;
                EXPECT_FALSE(items[i].grayed) << c.menu << " position " << i;
            }
        }
    }
}

// Super-node editing: every top item grey and without a submenu (so the right-click View
// menu is missing) except Data, which holds only Controls > Super Elements, and Help.
TEST(Resources, ReducedMenu) {
    MenuHandle m("VOZORAR2_DISABLED");
    ASSERT_NE(m.h, nullptr);
    std::vector<Item> tops = menu_items(m.h);
    ASSERT_EQ(tops.size(), 9u);
    const char* captions[] = {"&File", "&Edit",    "&View",       "&Level", "&Tools",
                              "&Data", "&Weather", "&Simulation", "&Help"};
    for (size_t i = 0; i < tops.size(); ++i) {
        EXPECT_EQ(tops[i].text, captions[i]);
        bool open = i == 5 || i == 8;
        EXPECT_EQ(tops[i].sub != nullptr, open) << captions[i];
        EXPECT_EQ(tops[i].grayed, !open) << captions[i];
    }
    EXPECT_EQ(GetSubMenu(m.h, 2), nullptr);

    std::map<UINT, std::string> found;
    collect_commands(tops[5].sub, found);
    EXPECT_EQ(found, (std::map<UINT, std::string>{{257, "&Super Elements..."}}));
    found.clear();
    collect_commands(tops[8].sub, found);
    EXPECT_EQ(found, (std::map<UINT, std::string>{{900, "&Help Contents..."}, {904, "&About ZEFRIN..."}}));
}

TEST(Resources, AcceleratorTables) {
    using Key = std::tuple<int, int, int>;  // flags, key, command
    const int V = FVIRTKEY, C = FCONTROL, S = FSHIFT, A = FALT;
    const std::multiset<Key> main_keys = {
        {V | C, 'O', 101},      {V | C, 'S', 102},     {V | C, 'X', 201},        {V | C, 'C', 202},
        {V | C, 'V', 203},      {V, VK_DELETE, 4030},  {V | C, VK_DELETE, 4116}, {V | C, 'F', 204},
        {V | C, 'R', 205},      {V | A, 'N', 300},     {V | A, 'R', 301},        {V | A, 'W', 302},
        {V | A, 'L', 4071},     {V, VK_END, 4034},     {V, VK_HOME, 4035},       {V | C, VK_HOME, 4037},
        {V | C, VK_END, 4036},  {V | S, VK_END, 4111}, {V | S, VK_HOME, 4112},   {V | C, 'G', 4113},
        {V | C, VK_PRIOR, 252}, {V | C, VK_NEXT, 253}, {V | C, 'T', 285},        {V | C, 'U', 294},
        {V | C, 'Z', 4088},     {V | A, 'D', 293},     {V, VK_F8, 401},          {V | C | S, 'B', 400},
        {V, VK_PRIOR, 408},     {V, VK_NEXT, 409},     {V | C, 'W', 4011},       {V | C, 'B', 4012},
        {V | C, 'D', 4015},     {V | C, 'L', 4014},    {V, 'Z', 4040},           {V, 'A', 4042},
        {V, 'P', 4041},         {V, 'F', 4043},        {V, 'H', 4044},           {V, 'I', 4045},
        {V, 'O', 4046},         {V, 'S', 4047},        {V, 'X', 4048},           {V, 'N', 4049},
        {V, VK_F7, 4029},       {V, VK_F4, 4022},      {V, VK_F5, 4038},         {A, '?', 904},
    };
    struct Case {
        const char* name;
        std::multiset<Key> keys;
    };
    const Case cases[] = {
        {"VOZORAR2", main_keys},
        {"VOZORAR2_DISABLED", {{V, VK_DELETE, 4030}, {V | C, VK_PRIOR, 252}, {V | C, VK_NEXT, 253}}},
        {"VOZORAR2_DISABLED_2", {{V | C, VK_PRIOR, 252}, {V | C, VK_NEXT, 253}}},
    };
    for (const Case& c : cases) {
        HACCEL h = LoadAcceleratorsA(module(), c.name);
        ASSERT_NE(h, nullptr) << c.name;
        int n = CopyAcceleratorTableA(h, nullptr, 0);
        std::vector<ACCEL> table(n);
        CopyAcceleratorTableA(h, table.data(), n);
        std::multiset<Key> got;
        for (const ACCEL& a : table)
            got.insert(Key{a.fVirt & (FVIRTKEY | FSHIFT | FCONTROL | FALT), a.key, a.cmd});
        std::vector<Key> missing, extra;
        std::set_difference(c.keys.begin(), c.keys.end(), got.begin(), got.end(),
                            std::back_inserter(missing));
        std::set_difference(got.begin(), got.end(), c.keys.begin(), c.keys.end(), std::back_inserter(extra));
        for (const Key& k : missing)
            ADD_FAILURE() << c.name << ": no key " << std::get<1>(k) << " with flags " << std::get<0>(k)
                          << " for command " << std::get<2>(k);
        for (const Key& k : extra)
            ADD_FAILURE() << c.name << ": unexpected key " << std::get<1>(k) << " with flags "
                          << std::get<0>(k) << " for command " << std::get<2>(k);
    }
}

TEST(Resources, ToolbarTooltips) {
    struct Case {
        int id;
        const char* text;
    };
    const Case cases[] = {{1, "New Project File"},
                          {2, "Open Project"},
                          {3, "Save Project"},
                          {4, "Cut"},
                          {5, "Copy selected item to clipboard"},
                          {6, "Paste item from clipboard"},
                          {44, "Find"},
                          {45, "Find and Replace"},
                          {8, "Draw Walls"},
                          {9, "Draw Boxes"},
                          {10, "Draw Ducts"},
                          {11, "Draw Controls"},
                          {13, "Area Delete"},
                          {12, "Box Delete"},
                          {14, "Move up one level"},
                          {15, "Move down one level"},
                          {43, "Zoom ZaroreDaz - Reduce cell size"},
                          {42, "Zoom ZaroreDaz - Increase cell size"}};
    for (const Case& c : cases) {
        char text[256] = "";
        EXPECT_GT(LoadStringA(module(), c.id, text, sizeof text), 0) << c.id;
        EXPECT_STREQ(text, c.text) << c.id;
    }
    char text[256] = "";
    EXPECT_EQ(LoadStringA(module(), 7, text, sizeof text), 0);
}

TEST(Resources, ManifestAsksForCommonControls6AsInvoker) {
    HRSRC res = FindResourceA(module(), MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    ASSERT_NE(res, nullptr);
    const char* data = (const char*)LockResource(LoadResource(module(), res));
    ASSERT_NE(data, nullptr);
    std::string text(data, SizeofResource(module(), res));
    EXPECT_NE(text.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""), std::string::npos);
    EXPECT_NE(text.find("level=\"asInvoker\""), std::string::npos);
}

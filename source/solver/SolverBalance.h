// Duct balance (airflow method 2): the balance coefficients of the balance terminals and the
// rates of the constant-flow duct fans that give every terminal its design flow, written to
// the balance file that the editor reads and applies.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

struct Network;
class FileReplaceSet;

// Status codes of the balance file.
enum BalanceStatus : int32_t {
    BALANCE_DONE = 0,               // balanced, every coefficient within its maximum
    BALANCE_ABOVE_MAXIMUM = 1,      // balanced, some coefficients above their maximum
    BALANCE_NOTHING = 2,            // no balance terminal and no constant-flow fan
    BALANCE_SHORT_OF_PRESSURE = 3,  // terminals that would need a negative coefficient
    BALANCE_INVALID_TERMINALS = 4,  // terminals without design flow, without flow, or off it
    BALANCE_INVALID_FANS = 5,       // constant-flow fans that cannot be balanced (and terminals)
};

// Adds every terminal's balance coefficient to its loss coefficient (done for every run).
void network_terminal_balance(Network* net);

// Balances the network at the conditions set last (network_conditions). The balanced
// coefficients and fan rates stay in the network when the status is 0 or 1; otherwise the
// network is left as it was. Writes the balance file's scratch among the run's files; returns
// the status, or -1 when it could not be written (the reason in the log).
int32_t duct_balance_run(Network* net, FileReplaceSet& files, const std::string& path, FILE* log);

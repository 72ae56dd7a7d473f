// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/quiztool/Commands.h"

#include <iostream>

int main(int argc, char** argv) {
    return quiztool::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}

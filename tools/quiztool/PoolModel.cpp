// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/quiztool/PoolModel.h"

namespace quiztool {

std::string Format(const Diagnostic& d) {
    std::string s = d.file;
    if (d.line > 0) {
        // Appended piece by piece: GCC 12 at -O3 wrongly reports -Wrestrict for ":" + std::string.
        s += ':';
        s += std::to_string(d.line);
    }
    s += ": ";
    if (d.severity == Severity::Warning) {
        s += "warning: ";
    }
    return s + d.message;
}

void Diagnostics::Error(const std::string& file, int line, std::string message) {
    items_.push_back({Severity::Error, file, line, std::move(message)});
}

void Diagnostics::Warning(const std::string& file, int line, std::string message) {
    items_.push_back({Severity::Warning, file, line, std::move(message)});
}

void Diagnostics::Accepted() {
    ++accepted_;
}

int Diagnostics::errors() const {
    int n = 0;
    for (const Diagnostic& d : items_) {
        n += d.severity == Severity::Error ? 1 : 0;
    }
    return n;
}

int Diagnostics::warnings() const {
    return static_cast<int>(items_.size()) - errors();
}

std::string TextName(int k) {
    return k == 0 ? "the question" : "answer " + std::to_string(k);
}

} // namespace quiztool

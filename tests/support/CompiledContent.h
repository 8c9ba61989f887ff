// A content folder compiled into a disc once a process. Many fixtures start
// on the demo's content, and compiling it is the longest step of their set-up
// (seconds a case under the sanitizers); what it makes depends on the folder
// alone, so every case after the first starts on the same disc at once.
#pragma once

#include "tools/disc/DiscWriter.h"

#include <map>
#include <string>
#include <utility>

// Null, with `error` saying why, when the folder does not compile; a failure
// is not kept, so the next case meets it again and fails the same way.
inline const tavsdisc::Disc* CompiledContent(const std::string& content, std::string& error)
{
    static std::map<std::string, tavsdisc::Disc> compiled;
    if (auto found = compiled.find(content); found != compiled.end())
        return &found->second;
    tavsdisc::Disc disc;
    if (!tavsdisc::ReadContent(content, disc, error))
        return nullptr;
    return &compiled.emplace(content, std::move(disc)).first->second;
}

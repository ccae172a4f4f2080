// The sound table: name<TAB>kind<TAB>the words a voice-over speaks, one row a
// line; '#' comments and blank lines are skipped. A row whose kind is not
// voice, effect or music, or whose name is not a bare file name (a folder, a
// ".." or a leading '/' would write outside the output folder), is skipped
// with a problem naming its line.
#pragma once

#include <string>
#include <vector>

namespace sounds {

struct SoundRow {
    std::string name, kind, text;
    int line = 0;
};

struct SoundTable {
    std::vector<SoundRow> rows;
    std::vector<std::string> problems;  // "line N: why"
};

inline SoundTable parseSoundTable(const std::string& text) {
    SoundTable table;
    std::size_t pos = 0;
    for (int lineNo = 1; pos < text.size(); ++lineNo) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        auto problem = [&](const std::string& why) { table.problems.push_back("line " + std::to_string(lineNo) + ": " + why); };
        std::size_t tab1 = line.find('\t');
        if (tab1 == std::string::npos) {
            problem("not name<TAB>kind<TAB>text");
            continue;
        }
        std::size_t tab2 = line.find('\t', tab1 + 1);
        SoundRow row;
        row.line = lineNo;
        row.name = line.substr(0, tab1);
        row.kind = line.substr(tab1 + 1, tab2 == std::string::npos ? std::string::npos : tab2 - tab1 - 1);
        if (tab2 != std::string::npos) row.text = line.substr(tab2 + 1);
        if (row.name.empty() || row.name == "." || row.name == ".." || row.name.find('/') != std::string::npos ||
            row.name.find('\0') != std::string::npos) {
            problem("\"" + row.name + "\" is not a bare file name");
            continue;
        }
        if (row.kind != "voice" && row.kind != "effect" && row.kind != "music") {
            problem("unknown kind \"" + row.kind + "\"");
            continue;
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

}  // namespace sounds

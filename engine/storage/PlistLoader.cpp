// Strict reading: an unknown element, a <key> without its value, or a number that
// does not parse rejects the whole file (one log line), as Apple's reader does.
// Text is kept exactly, blanks included; only <data> drops its whitespace.
#include "engine/storage/PlistLoader.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>

#include <pugixml.hpp>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/FileLocator.h"

namespace engine {

namespace {

constexpr const char* kTag = "plist";
constexpr int kMaxDepth = 256;  // deeper than any real plist; keeps the stack safe

// Thrown from any depth of the parse and caught only in readPlist, which turns its text into the
// problem message.
struct PlistError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// All character data of an element (pcdata and CDATA pieces together).
std::string textOf(const pugi::xml_node& node) {
    // Pieces are joined in document order, so 12<![CDATA[3]]> reads as "123".
    std::string s;
    for (pugi::xml_node c : node.children()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) s += c.value();
    }
    return s;
}

std::string trimmed(const std::string& s) {
    const char* ws = " \t\r\n";
    std::size_t b = s.find_first_not_of(ws);
    // Blank or empty text must leave here, since substr throws when its start is npos.
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

template <class T>
std::optional<T> parseNumber(const std::string& raw) {
    // from_chars accepts neither leading blanks nor a plus sign, so both are removed first: " +42
    // " becomes "42" and gives 42.
    std::string s = trimmed(raw);
    const char* first = s.data();
    const char* last = s.data() + s.size();
    if (first != last && *first == '+') ++first;
    T v{};
    auto res = std::from_chars(first, last, v);
    // The whole text must be used up, so "12px" fails because parsing stops at the p. Empty text
    // and a value out of T's range give nullopt too.
    if (first == last || res.ec != std::errc() || res.ptr != last) return std::nullopt;
    return v;
}

std::string where(const pugi::xml_node& node) { return "<" + std::string(node.name()) + ">"; }

// Declared ahead because parseDict and parseValue call each other.
Value parseValue(const pugi::xml_node& node, int depth);

ValueMap parseDict(const pugi::xml_node& node, int depth) {
    ValueMap map;
    pugi::xml_node child = node.first_child();
    // Steps over anything between elements, such as stray text; a null node comes back when no
    // element is left.
    auto nextElement = [](pugi::xml_node n) {
        while (n && n.type() != pugi::node_element) n = n.next_sibling();
        return n;
    };
    for (child = nextElement(child); child; child = nextElement(child.next_sibling())) {
        if (std::strcmp(child.name(), "key") != 0) throw PlistError("expected <key> in <dict>, found " + where(child));
        std::string key = textOf(child);
        // The next element is taken as the value whatever it is; a second <key> in a row is then
        // rejected by parseValue as an unknown element.
        pugi::xml_node value = nextElement(child.next_sibling());
        if (!value) throw PlistError("<key>" + key + "</key> has no value");
        // A repeated key overwrites the earlier entry, so the last one wins.
        map[key] = parseValue(value, depth + 1);
        // Moves onto the value so that the loop's step lands on the next key; without this the
        // value itself would be checked as a <key> and rejected.
        child = value;
    }
    return map;
}

Value parseValue(const pugi::xml_node& node, int depth) {
    // Checked before going deeper. The top dictionary is depth 1 and each nested value adds one,
    // so depth 256 still parses and 257 throws.
    if (depth > kMaxDepth) throw PlistError("nested too deeply");
    std::string name = node.name();
    if (name == "dict") return parseDict(node, depth);
    if (name == "array") {
        ValueVector items;
        for (pugi::xml_node c : node.children()) {
            if (c.type() == pugi::node_element) items.push_back(parseValue(c, depth + 1));
        }
        return items;
    }
    // A date loses the blanks around it, while a string keeps its own.
    if (name == "string" || name == "date") return name == "date" ? trimmed(textOf(node)) : textOf(node);
    if (name == "data") {
        std::string s;
        for (char ch : textOf(node)) {
            if (ch != ' ' && ch != '\t' && ch != '\r' && ch != '\n') s += ch;
        }
        return s;
    }
    if (name == "integer") {
        // A number beyond 64 bits, such as 9223372036854775808, is rejected instead of wrapping.
        auto v = parseNumber<std::int64_t>(textOf(node));
        if (!v) throw PlistError("bad <integer> \"" + textOf(node) + "\"");
        return *v;
    }
    if (name == "real") {
        // from_chars ignores the locale, so the decimal mark is a point everywhere and "1,5" is
        // rejected.
        auto v = parseNumber<double>(textOf(node));
        if (!v) throw PlistError("bad <real> \"" + textOf(node) + "\"");
        return *v;
    }
    if (name == "true") return true;
    if (name == "false") return false;
    throw PlistError("unknown element " + where(node));
}

}  // namespace

namespace {

// The dictionary, or empty with the reason in *problem.
ValueMap readPlist(const std::string& text, std::string* problem) {
    pugi::xml_document doc;
    // A lone blank text is kept, so <string> </string> stays one blank.
    pugi::xml_parse_result res =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!res) {
        *problem = std::string("cannot parse plist %s: ") + res.description() + " at offset " +
                   std::to_string(static_cast<long long>(res.offset));
        return {};
    }
    pugi::xml_node root = doc.document_element();
    pugi::xml_node dict = root.first_child();
    while (dict && dict.type() != pugi::node_element) dict = dict.next_sibling();
    // Only the root's first element counts. A null node's name() is an empty string, so strcmp
    // gets a valid pointer even when there is no root.
    if (std::strcmp(root.name(), "plist") != 0 || !dict || std::strcmp(dict.name(), "dict") != 0) {
        *problem = "plist %s does not hold <plist><dict>";
        return {};
    }
    try {
        return parseDict(dict, 1);
    } catch (const PlistError& e) {
        *problem = std::string("damaged plist %s: ") + e.what();
        // All or nothing: entries read before the damaged one are dropped as well.
        return {};
    }
}

// `problem` holds one %s, where the file's name goes.
void report(const std::string& problem, const std::string& what) {
    std::string line = problem;
    // Replaces the first %s, which is the message's own because text quoted from the file is only
    // appended after it. A message without %s would make replace throw.
    line.replace(line.find("%s"), 2, what);
    logLine(kTag, line);
}

// A file read again and again (a particle burst per tap) is reported the first time only.
ValueMap loadOnce(const std::string& name, const std::string& path, const std::string& what) {
    std::string problem;
    ValueMap map;
    if (path.empty()) {
        problem = "plist %s not found";
    } else if (std::optional<std::string> text = FileLocator::readFile(path)) {
        map = readPlist(*text, &problem);
    } else {
        problem = "cannot read plist %s";
    }
    // firstReportOf is asked only when there is a problem. The key holds both path and name, so
    // two missing assets, whose paths are both empty, still get a line each.
    if (!problem.empty() && firstReportOf("plist " + path + "\n" + name)) report(problem, what);
    return map;
}

}  // namespace

// Unlike the two loaders below, this reports on every call that fails.
ValueMap parsePlist(const std::string& text, const std::string& what) {
    std::string problem;
    ValueMap map = readPlist(text, &problem);
    if (!problem.empty()) report(problem, what);
    return map;
}

ValueMap loadPlistFile(const std::string& path) { return loadOnce(path, path, path); }

ValueMap loadPlistAsset(const std::string& name) {
    // With no current engine the path stays empty, and loadOnce reports the asset as not found.
    std::string path = Engine::hasCurrent() ? Engine::current().files().fullPathForFilename(name) : std::string();
    return loadOnce(name, path, name);
}

}  // namespace engine

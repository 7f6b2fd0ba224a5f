#include "shared/config_text.h"

#include <algorithm>
#include <cctype>

namespace {

struct SLine {
    size_t nStart;   // first byte of the line
    size_t nEnd;     // one past its last byte, before the line break
    size_t nBreak;   // one past the line break
};

// Lines as Allegro's reader splits them: at '\n', at "\r\n", and at a '\r'
// on its own as well.
std::vector<SLine> SplitLines(const std::string& text) {
    std::vector<SLine> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        size_t brk = end;
        if (brk < text.size()) brk += (text[brk] == '\r' && brk + 1 < text.size() && text[brk + 1] == '\n') ? 2 : 1;
        lines.push_back({start, end, brk});
        start = brk;
    }
    return lines;
}

// Blanks as Allegro's reader skips them.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

size_t SkipBlanks(const std::string& text, size_t pos, size_t end) {
    while (pos < end && IsBlank(text[pos])) pos++;
    return pos;
}

// The key a line sets, empty for blank lines and comments.
std::string KeyOf(const std::string& text, const SLine& line) {
    size_t pos = SkipBlanks(text, line.nStart, line.nEnd);
    if (pos >= line.nEnd || text[pos] == '#' || text[pos] == '\0') return std::string();
    size_t end = pos;
    // Allegro holds a line as a C string: a zero byte ends it.
    while (end < line.nEnd && !IsBlank(text[end]) && text[end] != '=' && text[end] != '\0') end++;
    return text.substr(pos, end - pos);
}

// Allegro starts a section where a line's first word (what would be a key)
// is "[" ... "]": "[abc] junk" does, "[abc", "[a b]" and "[x]y" do not.
bool StartsSection(const std::string& text, const SLine& line) {
    const std::string word = KeyOf(text, line);
    return word.size() >= 2 && word.front() == '[' && word.back() == ']';
}

bool SameKey(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::string LineFor(const SConfigUpdate& update) { return update.sKey + " = " + update.sValue; }

}  // namespace

std::string UpdateConfigText(const std::string& text, const std::vector<SConfigUpdate>& updates) {
    const std::vector<SLine> lines = SplitLines(text);
    size_t topEnd = 0;  // lines [0, topEnd) form the top section
    while (topEnd < lines.size() && !StartsSection(text, lines[topEnd])) topEnd++;

    // The line each update changes, if the top section has its key.
    std::vector<size_t> target(updates.size(), lines.size());
    for (size_t u = 0; u < updates.size(); u++) {
        for (size_t i = 0; i < topEnd; i++) {
            if (SameKey(KeyOf(text, lines[i]), updates[u].sKey)) {
                target[u] = i;
                break;
            }
        }
    }

    // New lines take the file's own line break.
    const std::string eol = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    std::string added;
    for (size_t u = 0; u < updates.size(); u++) {
        if (target[u] == lines.size() && !updates[u].bRemove) added += LineFor(updates[u]) + eol;
    }

    // A removed key goes wherever it stands in the top section: a second line
    // of it would otherwise be read in its place.
    auto removed = [&](size_t i) {
        if (i >= topEnd) return false;
        const std::string key = KeyOf(text, lines[i]);
        for (const SConfigUpdate& u : updates)
            if (u.bRemove && SameKey(key, u.sKey)) return true;
        return false;
    };

    std::string out;
    out.reserve(text.size() + added.size());
    for (size_t i = 0; i < lines.size(); i++) {
        if (i == topEnd) out += added;
        const SLine& line = lines[i];
        if (removed(i)) continue;
        size_t u = 0;
        while (u < updates.size() && target[u] != i) u++;
        if (u == updates.size()) {
            out.append(text, line.nStart, line.nBreak - line.nStart);
            continue;
        }
        out += LineFor(updates[u]);
        out.append(text, line.nEnd, line.nBreak - line.nEnd);  // the line's own break, if any
    }
    if (topEnd == lines.size()) {
        // A last line without a break must not run into the added keys.
        if (!added.empty() && !out.empty() && out.back() != '\n') out += eol;
        out += added;
    }
    return out;
}

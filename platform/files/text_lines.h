// The lines of a text file as a user's editor may have saved it: a UTF-8
// byte order mark at the start is skipped, and a line ends at LF, CR LF or a
// lone CR. A NUL byte is never text; the readers refuse the line holding it.
#pragma once

#include <string_view>

namespace platform {

class TextLines {
public:
    explicit TextLines(std::string_view text) : rest(text) {
        if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);
    }

    // The next line, without its end; false when there is none.
    bool next(std::string_view& line) {
        if (rest.empty()) return false;
        ++count;
        const std::size_t end = rest.find_first_of("\r\n");
        line = rest.substr(0, end);
        ended = end != std::string_view::npos;
        if (!ended) {
            rest = {};
            return true;
        }
        const bool crlf = rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n';
        rest.remove_prefix(end + (crlf ? 2 : 1));
        return true;
    }
    // The number of the line last given, from 1.
    int number() const { return count; }
    // The line last given had its end: it was not cut off by the file's end.
    bool whole() const { return ended; }

private:
    std::string_view rest;
    int count = 0;
    bool ended = false;
};

inline bool holdsNul(std::string_view line) { return line.find('\0') != std::string_view::npos; }

}  // namespace platform

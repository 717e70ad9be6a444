/*
 * Turns the high-score table into its file text and back, and keeps its rows ordered and capped at
 * TableRows as games are entered. NameForTable, used when a name is typed, and CheckName, used
 * when a file is read, share one set of character rules built on DecodeAt: which characters are
 * refused, which blanks are trimmed, and how many characters a name may have. ReadScoreTable
 * splits the text into LF lines and checks the header, the last-name line and each tab-separated
 * row in turn. It throws ScoresFileError naming the line at the first fault, and WriteScoreTable
 * produces the same layout.
 */
#include "core/scores/ScoreTable.h"

#include <limits>

namespace veltrix {

namespace {

constexpr std::string_view Header = "veltrix high scores 1";
constexpr std::string_view LastTag = "last";

// One character of UTF-8 text: its code point and length in bytes, or a
// length of 0 for bytes that are not valid UTF-8.
struct Decoded {
    char32_t Code = 0;
    std::size_t Length = 0;
};

// pos must be below text.size(). The lead byte's pattern gives the length and its payload bits,
// and each continuation byte adds 6 more bits. For example, C3 A9 gives length 2 and code (0x03 <<
// 6) | 0x29 = 0xE9. A stray continuation byte or a lead of F8 or above falls to the invalid case.
Decoded DecodeAt(std::string_view text, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t code = 0;
    // The smallest code point that needs this many bytes; anything below it is an overlong form.
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) length = 2, code = lead & 0x1F, least = 0x80;
    else if ((lead & 0xF0) == 0xE0) length = 3, code = lead & 0x0F, least = 0x800;
    else if ((lead & 0xF8) == 0xF0) length = 4, code = lead & 0x07, least = 0x10000;
    else return {};
    // A sequence cut off by the end of the text is invalid, not read past.
    if (pos + length > text.size()) return {};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) return {};
        code = (code << 6) | (byte(pos + i) & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not characters.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
    return {code, length};
}

struct Range {
    char32_t First, Last;
};

// Unicode 15's format characters (category Cf): invisible, yet they turn
// text around (U+202E) or hide in it (U+200B, U+FEFF).
constexpr Range FormatCharacters[] = {
    {0x00AD, 0x00AD}, {0x0600, 0x0605}, {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x0890, 0x0891}, {0x08E2, 0x08E2}, {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
    {0x2060, 0x2064}, {0x2066, 0x206F}, {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

// Unicode's White_Space characters that are not controls; the controls
// among them have become spaces before any trimming.
constexpr char32_t Blanks[] = {0x0020, 0x00A0, 0x1680, 0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006,
                               0x2007, 0x2008, 0x2009, 0x200A, 0x202F, 0x205F, 0x3000};

// C0 controls, DEL, C1 controls, and the line and paragraph separators.
bool IsControl(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029;
}

bool IsFormat(char32_t code) {
    for (const Range& range : FormatCharacters)
        if (code >= range.First && code <= range.Last) return true;
    return false;
}

// What a name may not hold: it would break the file's lines or hide in the table.
bool IsRefused(char32_t code) {
    return IsControl(code) || IsFormat(code);
}

bool IsBlank(char32_t code) {
    for (const char32_t blank : Blanks)
        if (code == blank) return true;
    return false;
}

// The blank that ends `name`, if one does: its length in bytes, else 0.
std::size_t BlankAtEnd(std::string_view name) {
    if (name.empty()) return 0;
    // Steps back over continuation bytes to the last lead byte. The decode must then end exactly
    // at the text's end; otherwise the tail is not one whole character and nothing is trimmed. For
    // example, a name ending in U+3000 (three bytes) gives 3.
    std::size_t start = name.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(name[start]) & 0xC0) == 0x80) --start;
    const Decoded c = DecodeAt(name, start);
    return c.Length == name.size() - start && IsBlank(c.Code) ? c.Length : 0;
}

// Removes blanks at both ends of a name whose characters are all valid.
std::string_view Trimmed(std::string_view name) {
    while (!name.empty()) {
        const Decoded c = DecodeAt(name, 0);
        // An invalid byte also stops the trim, so only real blanks are removed.
        if (c.Length == 0 || !IsBlank(c.Code)) break;
        name.remove_prefix(c.Length);
    }
    while (const std::size_t length = BlankAtEnd(name)) name.remove_suffix(length);
    return name;
}

[[noreturn]] void Refuse(std::size_t line, const std::string& why) {
    throw ScoresFileError("line " + std::to_string(line) + ": " + why);
}

// Splits at tabs; the last part takes the rest of the line.
std::vector<std::string_view> Fields(std::string_view line, std::size_t count) {
    std::vector<std::string_view> fields;
    while (fields.size() + 1 < count) {
        const auto tab = line.find('\t');
        if (tab == std::string_view::npos) break;
        fields.push_back(line.substr(0, tab));
        line.remove_prefix(tab + 1);
    }
    fields.push_back(line);
    return fields;
}

// Plain decimal digits without a sign or leading zeros, at most `limit`.
std::optional<std::int64_t> Number(std::string_view digits, std::int64_t limit) {
    // "0" alone passes, but "07" is refused, so each value has one spelling.
    if (digits.empty() || (digits.size() > 1 && digits.front() == '0')) return std::nullopt;
    std::int64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        const int digit = c - '0';
        // value*10 + digit stays within limit exactly when value <= (limit - digit) / 10. With
        // limit 255, 25 followed by 6 fails (25 > 24), while 25 followed by 5 passes (25 <= 25).
        if (value > (limit - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

bool IsDate(std::string_view date) {
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return false;
    for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (date[i] < '0' || date[i] > '9') return false;
    const auto part = [&](std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i) value = value * 10 + (date[i] - '0');
        return value;
    };
    const int year = part(0, 4), month = part(5, 2), day = part(8, 2);
    if (month < 1 || month > 12 || day < 1) return false;
    // Gregorian rule: every fourth year is a leap year, except centuries not divisible by 400.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int days[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return day <= days[month - 1];
}

// A name as NameForTable leaves it; empty only where `mayBeEmpty`.
void CheckName(std::string_view name, bool mayBeEmpty, std::size_t line) {
    if (name.empty()) {
        if (!mayBeEmpty) Refuse(line, "the name is empty");
        return;
    }
    for (std::size_t pos = 0; pos < name.size();) {
        // Validity and refused characters are checked first. CharacterCount and Trimmed below rely
        // on valid UTF-8.
        const Decoded c = DecodeAt(name, pos);
        if (c.Length == 0) Refuse(line, "the name is not valid UTF-8");
        if (IsRefused(c.Code)) Refuse(line, "the name holds a control or format character");
        pos += c.Length;
    }
    // Counts characters, not bytes, so a name of 32 three-byte characters still passes.
    if (CharacterCount(name) > NameLimit) Refuse(line, "the name is longer than " + std::to_string(NameLimit));
    if (Trimmed(name) != name) Refuse(line, "the name starts or ends with a blank");
}

} // namespace

bool Qualifies(const ScoreTable& table, std::int64_t points) {
    if (points <= 0) return false;
    // back() is read only when the table is full, so it is never read on an empty table. A game
    // that only ties the last row does not qualify.
    return table.Rows.size() < TableRows || points > table.Rows.back().Points;
}

std::optional<std::size_t> Insert(ScoreTable& table, ScoreRow row) {
    if (!Qualifies(table, row.Points)) return std::nullopt;
    std::size_t place = 0;
    while (place < table.Rows.size() && table.Rows[place].Points >= row.Points) ++place;
    table.Rows.insert(table.Rows.begin() + static_cast<std::ptrdiff_t>(place), std::move(row));
    if (table.Rows.size() > TableRows) table.Rows.resize(TableRows);
    return place;
}

std::string NameForTable(std::string_view typed) {
    std::string kept;
    for (std::size_t pos = 0; pos < typed.size();) {
        const Decoded c = DecodeAt(typed, pos);
        // Invalid bytes are dropped one at a time, so the next valid character is still found.
        if (c.Length == 0) {
            ++pos;
            continue;
        }
        if (IsRefused(c.Code)) kept += ' ';
        else kept.append(typed.substr(pos, c.Length));
        pos += c.Length;
    }
    // Trimming before the cut keeps leading blanks from using up the NameLimit characters.
    std::string name(Trimmed(kept));
    // Cut after NameLimit characters; the cut may leave spaces at the end.
    std::size_t pos = 0;
    // name holds only decoded characters, so each Length is above 0 and the loop always advances.
    for (std::size_t count = 0; pos < name.size() && count < NameLimit; ++count) pos += DecodeAt(name, pos).Length;
    name.resize(pos);
    // A second trim, because the cut can end on a blank.
    return std::string(Trimmed(name));
}

std::size_t CharacterCount(std::string_view utf8) {
    std::size_t count = 0;
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

// Writes rows in their stored order and names as they are, with no checks. ReadScoreTable refuses
// the text if rows are out of order or a name fails CheckName.
std::string WriteScoreTable(const ScoreTable& table) {
    std::string text(Header);
    text += "\n";
    text += std::string(LastTag) + "\t" + table.LastName + "\n";
    for (const ScoreRow& row : table.Rows)
        text += std::to_string(row.Points) + "\t" + std::to_string(row.Level) + "\t" + row.Date + "\t" + row.Name +
                "\n";
    return text;
}

ScoreTable ReadScoreTable(std::string_view text) {
    if (text.size() > ScoresInputLimit) throw ScoresFileError("the file is too long");
    if (text.empty()) throw ScoresFileError("the file is empty");
    // A final '\n' is required, so the find below always succeeds and never returns npos.
    if (text.back() != '\n') throw ScoresFileError("the last line has no line end");
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < text.size();) {
        const auto end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find('\r') != std::string_view::npos) Refuse(i + 1, "a carriage return");

    // lines[0] exists because the text is non-empty.
    if (lines[0] != Header) Refuse(1, "not a Veltrix high-score table");
    if (lines.size() < 2) throw ScoresFileError("the last name's line is missing");
    const auto last = Fields(lines[1], 2);
    if (last.size() != 2 || last[0] != LastTag) Refuse(2, "not the last name's line");

    ScoreTable table;
    CheckName(last[1], true, 2);
    table.LastName = last[1];
    if (lines.size() - 2 > TableRows) Refuse(2 + TableRows + 1, "more than " + std::to_string(TableRows) + " rows");
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const std::size_t line = i + 1;
        const auto fields = Fields(lines[i], 4);
        if (fields.size() != 4) Refuse(line, "a row needs points, level, date and name");
        ScoreRow row;
        const auto points = Number(fields[0], std::numeric_limits<std::int64_t>::max());
        // Number accepts "0", so zero points are refused here.
        if (!points || *points == 0) Refuse(line, "the points are not a whole number above 0");
        const auto level = Number(fields[1], 255);
        if (!level) Refuse(line, "the level is not a whole number from 0 to 255");
        if (!IsDate(fields[2])) Refuse(line, "the date is not a YYYY-MM-DD date");
        CheckName(fields[3], false, line);
        row.Points = *points;
        row.Level = static_cast<int>(level.value_or(0));
        row.Date = fields[2];
        row.Name = fields[3];
        // Equal points are allowed (ties); only a rise is out of order.
        if (!table.Rows.empty() && row.Points > table.Rows.back().Points)
            Refuse(line, "the rows are not in order, best first");
        table.Rows.push_back(std::move(row));
    }
    return table;
}

} // namespace veltrix

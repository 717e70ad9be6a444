/*
 * Turns a KeyChoice into the settings text and back. WriteSettings writes the first line, then one
 * "action=keys" line for each action in KeyActions order, with each key's Word joined by single
 * spaces. ReadSettings checks the first line, then reads each line's action and keys, passing each
 * key through ReadEntry. It refuses unknown or repeated actions and any key used twice, and it
 * requires every action to appear. Every refusal is a SettingsFileError.
 */
#include "core/controls/SettingsText.h"

#include <set>
#include <sstream>

namespace veltrix {

namespace {

constexpr const char* FirstLine = "veltrix-settings 1";

KeyEntry ReadEntry(const std::string& word) {
    const std::string letterPrefix = "letter:";
    // A word shorter than the prefix just fails the compare. "letter:P" gives 'P', while
    // "letter:p" or "letter:PQ" is refused.
    if (word.compare(0, letterPrefix.size(), letterPrefix) == 0) {
        const std::string letter = word.substr(letterPrefix.size());
        if (letter.size() != 1 || letter[0] < 'A' || letter[0] > 'Z')
            throw SettingsFileError("not a letter: " + word);
        return KeyEntry::OfLetter(letter[0]);
    }
    if (!IsKnownPlace(word)) throw SettingsFileError("not a key: " + word);
    return KeyEntry::AtPlace(word);
}

} // namespace

std::string WriteSettings(const KeyChoice& choice) {
    std::string text = std::string(FirstLine) + "\n";
    for (KeyAction action : KeyActions) {
        text += ActionWord(action);
        text += '=';
        bool first = true;
        for (const KeyEntry& entry : choice.Keys(action)) {
            if (!first) text += ' ';
            text += entry.Word();
            first = false;
        }
        text += '\n';
    }
    return text;
}

KeyChoice ReadSettings(const std::string& bytes) {
    std::istringstream lines(bytes);
    std::string line;
    const auto next = [&] {
        if (!std::getline(lines, line)) return false;
        // Dropping a trailing '\r' makes "\r\n" files read the same as "\n" ones.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    };
    // Empty input fails here too, because the first getline finds nothing.
    if (!next() || line != FirstLine) throw SettingsFileError("not a settings file");
    KeyChoice choice;
    std::set<std::string> actionsSeen, keysSeen;
    while (next()) {
        // Blank lines are passed over, so a final newline or an empty line between actions is
        // accepted.
        if (line.empty()) continue;
        const auto equals = line.find('=');
        if (equals == std::string::npos) throw SettingsFileError("a line without '='");
        const std::string word = line.substr(0, equals);
        const KeyAction* action = nullptr;
        for (const KeyAction& candidate : KeyActions)
            if (word == ActionWord(candidate)) action = &candidate;
        if (!action) throw SettingsFileError("not an action: " + word);
        // Actions are counted by their word. A second "left=" line throws even when its keys
        // differ.
        if (!actionsSeen.insert(word).second) throw SettingsFileError("an action twice: " + word);
        std::istringstream words(line.substr(equals + 1));
        std::vector<KeyEntry> keys;
        // Extraction splits on any whitespace, so extra spaces are harmless, and "pause=" with
        // nothing after it gives an empty key list.
        for (std::string key; words >> key;) {
            // keysSeen spans the whole file, so "left=KeyH" followed by "right=KeyH" throws "a key
            // twice: KeyH". The raw word is checked before it is parsed.
            if (!keysSeen.insert(key).second) throw SettingsFileError("a key twice: " + key);
            keys.push_back(ReadEntry(key));
        }
        choice.Set(*action, std::move(keys));
    }
    // Unknown and repeated actions have already thrown, so equal counts mean every action appeared
    // exactly once.
    if (actionsSeen.size() != KeyActions.size()) throw SettingsFileError("an action is missing");
    return choice;
}

} // namespace veltrix

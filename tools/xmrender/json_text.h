// Building JSON text: objects and arrays written member by member, strings escaped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qor {

// A JSON string literal of text that should be UTF-8: quotes, backslashes and control
// characters escaped. A byte that is not part of valid UTF-8 (a file name need not be) is
// written as the escape of U+DC00 plus the byte (\udc80 to \udcff), so that the literal is
// always valid UTF-8 and the byte can still be told from any character.
std::string JsonQuoted(std::string_view text);

class JsonObject {
public:
    void Text(std::string_view key, std::string_view value) { Raw(key, JsonQuoted(value)); }
    void Number(std::string_view key, int64_t value) { Raw(key, std::to_string(value)); }
    void Number(std::string_view key, uint64_t value) { Raw(key, std::to_string(value)); }
    void Number(std::string_view key, int value) { Raw(key, std::to_string(value)); }
    void Boolean(std::string_view key, bool value) { Raw(key, value ? "true" : "false"); }
    // A member whose value is JSON text already.
    void Raw(std::string_view key, std::string_view json);
    // The object's text.
    std::string Close() const { return text_ + "}"; }

private:
    std::string text_ = "{";
};

class JsonArray {
public:
    void Add(std::string_view json);
    std::string Close() const { return text_ + "]"; }

private:
    std::string text_ = "[";
};

}  // namespace qor

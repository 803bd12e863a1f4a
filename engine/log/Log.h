#pragma once

#include <string>
#include <vector>

namespace eng {

// The error log: messages go to stderr and are kept so that tests can read them back.
class Log {
public:
    enum class Level { Info, Warning, Error };

    struct Entry {
        Level level;
        std::string text;
    };

    static void Info(const std::string& text);
    static void Warning(const std::string& text);
    static void Error(const std::string& text);

    // Everything written since the last Clear, oldest first.
    static const std::vector<Entry>& Entries();
    static std::vector<std::string> Errors();
    static bool HasError(const std::string& fragment);
    static void Clear();
    // When false, messages are kept but not printed (tests that expect errors).
    static void SetEcho(bool echo);

private:
    static void Write(Level level, const std::string& text);
};

}  // namespace eng

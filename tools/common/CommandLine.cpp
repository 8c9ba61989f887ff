/*
 * Reads numbers and files strictly for the command-line tools and gives failures a text that can
 * be shown as it is. The parsers and file functions answer true or false, and those that take an
 * error string fill it only on failure. The number parsers leave their output untouched when they
 * refuse a text. GuardedMain stands around a whole program as the last stop for exceptions.
 */
#include "tools/common/CommandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include <sys/stat.h>

namespace tavscli
{

bool ParseInteger(const char* text, long long low, long long high, long long& out)
{
    if (!text || !*text)
        return false;
    const char* p = text;
    bool negative = false;
    // When low is not negative the minus stays in place, and the digit loop then refuses it. The
    // sign comes before the prefix, so "-0x10" is -16.
    if (*p == '-' && low < 0)
    {
        negative = true;
        ++p;
    }
    int base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
    {
        base = 16;
        p += 2;
    }
    // Catches a sign or prefix with no digits after it, such as "-" or "0x".
    if (!*p)
        return false;
    unsigned long long value = 0;
    for (; *p; ++p)
    {
        int digit = -1;
        if (*p >= '0' && *p <= '9')
            digit = *p - '0';
        else if (base == 16 && *p >= 'a' && *p <= 'f')
            digit = *p - 'a' + 10;
        else if (base == 16 && *p >= 'A' && *p <= 'F')
            digit = *p - 'A' + 10;
        if (digit < 0)
            return false;
        // Tests whether the next step would pass 64 bits without performing it. In decimal,
        // 1844674407370955161 may still take the digit 5, which gives the largest value, but not
        // 6.
        if (value > (~0ull - static_cast<unsigned>(digit)) / static_cast<unsigned>(base))
            return false;
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    }
    // Compare in the unsigned domain first, so that no conversion overflows.
    if (negative)
    {
        // Forms the magnitude of low without negating low itself, which would overflow for the
        // smallest long long. For -32768 it is 32767 + 1.
        if (value > static_cast<unsigned long long>(-(low + 1)) + 1)
            return false;
        // Negates in two steps for the same reason: 32768 becomes -32767 - 1. Zero is set apart
        // because value - 1 would wrap around.
        long long signedValue = value == 0 ? 0 : -static_cast<long long>(value - 1) - 1;
        if (signedValue < low || signedValue > high)
            return false;
        out = signedValue;
        return true;
    }
    // The signs of the limits are tested before their casts, as a negative limit would turn into a
    // huge unsigned number.
    if (high < 0 || value > static_cast<unsigned long long>(high) ||
        (low > 0 && value < static_cast<unsigned long long>(low)))
        return false;
    out = static_cast<long long>(value);
    return true;
}

bool ParseReal(const char* text, double low, double high, double& out)
{
    // strtod alone would also take leading spaces, a plus sign, exponents, hexadecimal, "inf" and
    // "nan". This test and the loop after it leave only digits, points and one leading minus.
    if (!text || !*text || !((*text >= '0' && *text <= '9') || *text == '.' || (*text == '-' && low < 0)))
        return false;
    for (const char* p = text; *p; ++p)
        if (!((*p >= '0' && *p <= '9') || *p == '.' || (p == text && *p == '-')))
            return false;
    errno = 0;
    char* end = nullptr;
    double value = std::strtod(text, &end);
    // What the character tests let through is caught here: "." has no number, and "1.2.3" stops at
    // its second point. errno was cleared beforehand because strtod sets it only on a range error.
    if (errno != 0 || end == text || *end != 0 || !(value >= low && value <= high))
        return false;
    out = value;
    return true;
}

std::string NumberError(const char* what, const char* text, long long low, long long high)
{
    return std::string(what) + " must be a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
           ", not '" + (text ? text : "") + "'";
}

bool IsHelp(const char* arg)
{
    return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0;
}

bool TakeValue(int argc, char** argv, int& i, const char*& value, std::string& error)
{
    // A value that looks like an option is taken for a forgotten value, not
    // for a folder or file that happens to begin with dashes.
    if (i + 1 >= argc || (argv[i + 1][0] == '-' && argv[i + 1][1] == '-'))
    {
        error = std::string(argv[i]) + " needs a value";
        return false;
    }
    // Moves the caller's index onto the value, so that its loop goes on with the argument after
    // it. A single dash is let through, which permits values such as "-1".
    value = argv[++i];
    return true;
}

bool ReadFile(const std::string& path, std::vector<unsigned char>& out, std::string& error)
{
    // Folders are recognised first, since opening one for reading can succeed on some systems and
    // fail only later.
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
    {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    if (S_ISDIR(info.st_mode))
    {
        error = path + " is a folder, not a file";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
    {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    out.clear();
    unsigned char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        out.insert(out.end(), buffer, buffer + got);
    // fread returns 0 both at the end and on an error, and only ferror tells them apart. errno is
    // saved before fclose can change it.
    bool failed = std::ferror(file) != 0;
    int code = errno;
    std::fclose(file);
    if (failed)
    {
        error = "cannot read " + path + ": " + std::strerror(code);
        return false;
    }
    return true;
}

bool WriteFile(const std::string& path, const std::vector<unsigned char>& bytes, std::string& error)
{
    struct stat info;
    // A failing stat is no error here, because the file may not exist yet.
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
    {
        error = path + " is a folder, not a file";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
    {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    int code = errno;
    // Buffered bytes may reach the disk only now, so a full disk can first show up in fclose. An
    // earlier write error keeps its own code.
    if (std::fclose(file) != 0 && ok)
    {
        ok = false;
        code = errno;
    }
    if (!ok)
        error = "cannot write " + path + ": " + std::strerror(code);
    return ok;
}

int GuardedMain(const char* program, int (*body)(int, char**), int argc, char** argv)
{
    try
    {
        return body(argc, argv);
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "%s: stopped by an unexpected error: %s\n", program, e.what());
    }
    catch (...)
    {
        // Catches thrown values that do not derive from std::exception and so carry no message.
        std::fprintf(stderr, "%s: stopped by an unexpected error\n", program);
    }
    return 1;
}

} // namespace tavscli

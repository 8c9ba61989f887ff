// The formatting core: a parser for one conversion specification and a
// driver that sends literal runs and converted values to a writer.
#include "foundation/text/Printf.h"

#include <climits>
#include <cstddef>
#include <cstring>

namespace
{

// 'I128' needs this type so that va_arg steps over the whole 16-byte argument.
__extension__ typedef unsigned __int128 UInt128;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads decimal digits, saturating well above the largest accepted field so
// that a long run of digits cannot overflow.
const char* ReadField(const char* p, int* value)
{
    // Without digits the result is 0, which means no width, or precision 0 after a bare point.
    int result = 0;
    while (IsDigit(*p))
    {
        // Once the value has passed 512, further digits are skipped, not added: "99999" stops at
        // 999, and the largest possible result is 5129. Both are still over the limit, so the
        // caller refuses them.
        if (result <= kFormatMaxField)
            result = result * 10 + (*p - '0');
        ++p;
    }
    *value = result;
    return p;
}

bool IsIntegerConversion(int conversion)
{
    switch (conversion)
    {
    case 'd':
    case 'i':
    case 'u':
    case 'o':
    case 'x':
    case 'X':
    case 'b':
        return true;
    default:
        return false;
    }
}

// Tells WriteField whether a leading '-', '+' or space is a sign, which stays in front of zero
// padding, or just the first character of a text.
bool IsNumericConversion(int conversion)
{
    switch (conversion)
    {
    case 'e':
    case 'f':
    case 'g':
    case 'E':
    case 'F':
    case 'G':
    case 'p':
        return true;
    default:
        return IsIntegerConversion(conversion);
    }
}

// The output side of the core: counts everything sent and remembers a
// failed writer or a count past what the int result can hold.
class Output
{
public:
    Output(PrintfWriter8 writer, void* context) : mWriter(writer), mContext(context) {}

    // Failure is sticky: once the writer refuses a piece or the count would pass INT_MAX, the
    // writer is not called again and every later call answers false. The conversion code can thus
    // ignore single results and leave it to the driver to ask Failed.
    bool Write(const char* text, std::size_t length)
    {
        while (length != 0)
        {
            int piece = length > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(length);
            // Subtracting from INT_MAX tests the sum without overflowing it.
            if (mFailed || mCount > INT_MAX - piece || !mWriter(text, piece, mContext))
            {
                mFailed = true;
                return false;
            }
            mCount += piece;
            text += piece;
            length -= static_cast<std::size_t>(piece);
        }
        return !mFailed;
    }

    bool Repeat(char c, int count)
    {
        // Padding goes out in runs of at most 64: a count of 150 becomes 64, 64 and 22. A count of
        // 0 or less sends nothing.
        char run[64];
        std::memset(run, c, sizeof(run));
        while (count > 0)
        {
            int piece = count < static_cast<int>(sizeof(run)) ? count : static_cast<int>(sizeof(run));
            if (!Write(run, static_cast<std::size_t>(piece)))
                return false;
            count -= piece;
        }
        return !mFailed;
    }

    bool Failed() const { return mFailed; }
    int Count() const { return mCount; }

private:
    PrintfWriter8 mWriter;
    void* mContext;
    int mCount = 0;
    bool mFailed = false;
};

// Pads one converted value to its width and sends it.
void WriteField(Output& out, const FormatData& data, const char* text, std::size_t length, bool numeric)
{
    std::size_t width = static_cast<std::size_t>(data.width > 0 ? data.width : 0);
    // The comparison comes first because the unsigned difference would wrap for a text longer than
    // its width. A width never cuts the text.
    int padding = length < width ? static_cast<int>(width - length) : 0;
    if (padding == 0)
    {
        out.Write(text, length);
        return;
    }
    switch (data.justification)
    {
    case FormatData::kLeftJustify:
        out.Write(text, length);
        out.Repeat(' ', padding);
        break;
    case FormatData::kZeroPad:
        // The sign goes out ahead of the zeros: "-42" in width 5 becomes "-", "00", "42". A text
        // such as "-ab" from 's' is not numeric and gets its zeros in front of the '-'.
        if (numeric && length != 0 && (text[0] == '-' || text[0] == '+' || text[0] == ' '))
        {
            out.Write(text, 1);
            ++text;
            --length;
        }
        out.Repeat('0', padding);
        out.Write(text, length);
        break;
    default:
        out.Repeat(' ', padding);
        out.Write(text, length);
        break;
    }
}

// The length up to the terminator or the precision, never reading past
// either: a text cut by its precision need not be terminated.
std::size_t BoundedLength(const char* text, int precision)
{
    if (precision == FormatData::kNoPrecision)
        return std::strlen(text);
    // The cast below relies on ReadFormat8 never yielding a negative precision.
    std::size_t length = 0;
    while (length < static_cast<std::size_t>(precision) && text[length] != 0)
        ++length;
    return length;
}

// 16-bit text goes out as the low byte of each unit, in pieces through the
// caller's writer so that any writer can take it.
void WriteWideField(Output& out, const FormatData& data, const unsigned short* text)
{
    // The precision counts bytes of the console's text, two to a unit.
    std::size_t limit = data.precision == FormatData::kNoPrecision ? static_cast<std::size_t>(-1)
                                                                   : (static_cast<std::size_t>(data.precision) + 1) / 2;
    // A precision of 5 gives a limit of 3 units; without a precision the limit is the largest
    // size_t. Counting also stops at a unit such as 0x0100, whose low byte is 0 and would go out
    // as a zero byte.
    std::size_t count = 0;
    while (count < limit && (text[count] & 0xFF) != 0)
        ++count;

    std::size_t width = static_cast<std::size_t>(data.width > 0 ? data.width : 0);
    int padding = count < width ? static_cast<int>(width - count) : 0;
    if (data.justification != FormatData::kLeftJustify)
        out.Repeat(data.justification == FormatData::kZeroPad ? '0' : ' ', padding);
    char piece[128];
    for (std::size_t done = 0; done < count;)
    {
        std::size_t n = count - done < sizeof(piece) ? count - done : sizeof(piece);
        for (std::size_t i = 0; i < n; ++i)
            piece[i] = static_cast<char>(text[done + i] & 0xFF);
        out.Write(piece, n);
        done += n;
    }
    if (data.justification == FormatData::kLeftJustify)
        out.Repeat(' ', padding);
}

// Serves 'n'. The target must point at an object of the size the conversion names, since the store
// is made at that width. A count that does not fit is narrowed, so 300 stored through 'hh' becomes
// 44.
void StoreCount(const FormatData& data, void* target, int count)
{
    if (target == nullptr)
        return;
    switch (data.size)
    {
    case FormatData::kSizeChar:
    case FormatData::kSizeI8:
        *static_cast<signed char*>(target) = static_cast<signed char>(count);
        break;
    case FormatData::kSizeShort:
    case FormatData::kSizeI16:
        *static_cast<short*>(target) = static_cast<short>(count);
        break;
    case FormatData::kSizeLongLong:
    case FormatData::kSizeI64:
    case FormatData::kSizeI128:
        *static_cast<long long*>(target) = count;
        break;
    case FormatData::kSizeLong:
    case FormatData::kSizeIntMax:
    case FormatData::kSizeSize:
    case FormatData::kSizePtrDiff:
        // These are 64-bit objects on the host; storing an int would leave
        // half of the caller's variable unset.
        *static_cast<long*>(target) = count;
        break;
    default:
        *static_cast<int*>(target) = count;
        break;
    }
}

} // namespace

bool StringWriter8(const char* text, int length, void* context)
{
    auto* target = static_cast<SnprintfContext8*>(context);
    if (length <= 0)
        return true;
    // The position never exceeds the capacity, so the subtraction cannot wrap. With capacity 8,
    // "hello" is stored whole and of "world" only "wor" fits, leaving the position at 8.
    unsigned long room = target->capacity - target->position;
    unsigned long n = static_cast<unsigned long>(length) < room ? static_cast<unsigned long>(length) : room;
    // A full buffer is reported as success so that the core goes on and counts the complete
    // length; false would turn the result into -1.
    if (n == 0)
        return true;
    if (target->buffer != nullptr)
        std::memcpy(target->buffer + target->position, text, n);
    target->position += n;
    return true;
}

bool StringWriter16To8(const unsigned short* text, int count, void* context)
{
    auto* target = static_cast<SnprintfContext8*>(context);
    if (count <= 0)
        return true;
    unsigned long room = target->capacity - target->position;
    unsigned long n = static_cast<unsigned long>(count) < room ? static_cast<unsigned long>(count) : room;
    if (target->buffer != nullptr)
    {
        for (unsigned long i = 0; i < n; ++i)
            target->buffer[target->position + i] = static_cast<char>(text[i] & 0xFF);
    }
    target->position += n;
    return true;
}

const char* ReadFormat8(const char* at, FormatData* data, va_list* arguments)
{
    *data = FormatData();
    const char* p = at + 1;
    // Only a '%' directly after the first ends here; "%5%" runs through the whole parse and gives
    // a '%' padded to width 5.
    if (*p == '%')
    {
        data->conversion = '%';
        return p + 1;
    }

    // Flags may come in any order and be repeated. '-' wins over '0', and '+' over a space,
    // whichever comes first; the tests in those cases see to that.
    for (bool flags = true; flags;)
    {
        switch (*p)
        {
        case '-':
            data->justification = FormatData::kLeftJustify;
            break;
        case '+':
            data->sign = FormatData::kSignPlus;
            break;
        case ' ':
            if (data->sign != FormatData::kSignPlus)
                data->sign = FormatData::kSignSpace;
            break;
        case '#':
            data->alternateForm = 1;
            break;
        case '0':
            if (data->justification != FormatData::kLeftJustify)
                data->justification = FormatData::kZeroPad;
            break;
        default:
            flags = false;
            // Goes on with the for loop, not the switch, so p stays on the first character that is
            // not a flag.
            continue;
        }
        ++p;
    }

    if (*p == '*')
    {
        // Held in 64 bits because negating the smallest int would overflow an int. A negative
        // width means left-justified: -8 acts as '-' with width 8.
        long long width = va_arg(*arguments, int);
        if (width < 0)
        {
            data->justification = FormatData::kLeftJustify;
            width = -width;
        }
        data->width = width > kFormatMaxField ? kFormatMaxField + 1 : static_cast<int>(width);
        ++p;
    }
    else
    {
        p = ReadField(p, &data->width);
    }
    // The conversion is still 0 here, so the driver prints what has been parsed as it stands:
    // "%600d" yields "%600" from the refusal and "d" as the literal run after it.
    if (data->width > kFormatMaxField)
        return p;

    bool precisionGiven = false;
    if (*p == '.')
    {
        precisionGiven = true;
        ++p;
        if (*p == '*')
        {
            int precision = va_arg(*arguments, int);
            // A negative precision counts as 0, not as one left out.
            data->precision = precision < 0 ? 0 : precision;
            ++p;
        }
        else
        {
            p = ReadField(p, &data->precision);
        }
        if (data->precision > kFormatMaxField)
            return p;
    }

    switch (*p)
    {
    case 'h':
        data->size = p[1] == 'h' ? FormatData::kSizeChar : FormatData::kSizeShort;
        p += p[1] == 'h' ? 2 : 1;
        break;
    case 'l':
        data->size = p[1] == 'l' ? FormatData::kSizeLongLong : FormatData::kSizeLong;
        p += p[1] == 'l' ? 2 : 1;
        break;
    case 'j':
        data->size = FormatData::kSizeIntMax;
        ++p;
        break;
    case 'z':
        data->size = FormatData::kSizeSize;
        ++p;
        break;
    case 't':
        data->size = FormatData::kSizePtrDiff;
        ++p;
        break;
    case 'L':
        data->size = FormatData::kSizeLongDouble;
        ++p;
        break;
    case 'I':
        ++p;
        if (p[0] == '8')
        {
            data->size = FormatData::kSizeI8;
            p += 1;
        }
        else if (p[0] == '1' && p[1] == '6')
        {
            data->size = FormatData::kSizeI16;
            p += 2;
        }
        else if (p[0] == '3' && p[1] == '2')
        {
            data->size = FormatData::kSizeI32;
            p += 2;
        }
        else if (p[0] == '6' && p[1] == '4')
        {
            data->size = FormatData::kSizeI64;
            p += 2;
        }
        else if (p[0] == '1' && p[1] == '2' && p[2] == '8')
        {
            data->size = FormatData::kSizeI128;
            p += 3;
        }
        else
        {
            // An 'I' without a known size is refused right after the letter, so "%Id" prints as
            // "%Id".
            return p;
        }
        break;
    default:
        break;
    }

    const char conversion = *p;
    if (conversion == 0)
        return p; // the format ended inside the conversion
    ++p;
    switch (conversion)
    {
    case 's':
    case 'c':
        // Only 'l' makes 's' and 'c' wide; any other size is dropped. For 'S' and 'C' wide is the
        // default and 'h' turns it off.
        data->size = data->size == FormatData::kSizeLong ? FormatData::kSizeWideText : FormatData::kSizeNone;
        break;
    case 'S':
    case 'C':
        data->size = data->size == FormatData::kSizeShort ? FormatData::kSizeNone : FormatData::kSizeWideText;
        break;
    case 'g':
    case 'G':
        if (!precisionGiven)
            data->precision = 1;
        break;
    case 'e':
    case 'f':
    case 'E':
    case 'F':
    case 'a':
    case 'A':
        if (!precisionGiven)
            data->precision = 6;
        break;
    case 'p':
        data->alternateForm = 1;
        data->precision = 1;
        if (data->justification == FormatData::kZeroPad)
            data->justification = FormatData::kRightJustify;
        break;
    default:
        if (IsIntegerConversion(conversion))
        {
            // As in the C library, a given precision switches zero padding off, since it already
            // sets the number of digits: "%05.2d" of 7 gives "07" after three spaces.
            if (!precisionGiven)
                data->precision = 1;
            else if (data->justification == FormatData::kZeroPad)
                data->justification = FormatData::kRightJustify;
        }
        break;
    }
    // Set last, so the refusals above leave it 0. An unknown letter is stored here as well and
    // falls to the driver's default case.
    data->conversion = conversion;
    return p;
}

int VprintfCore8(PrintfWriter8 writer, void* context, const char* format, va_list arguments)
{
    if (format == nullptr)
        return 0;
    Output out(writer, context);
    // ReadFormat8 needs a pointer to a va_list, and where that type is an array, a parameter of it
    // has decayed to a plain pointer, so the address of a local copy is passed. The copy also
    // leaves the caller's list where it was.
    va_list args;
    va_copy(args, arguments);

    // Numbers are placed so that they end at numberEnd, and their length is numberEnd minus the
    // returned start. One buffer serves all conversions, since each field is sent before the next
    // is parsed.
    char numberText[kFormatNumberCapacity];
    char* const numberEnd = numberText + sizeof(numberText);

    const char* p = format;
    while (*p != 0 && !out.Failed())
    {
        const char* percent = std::strchr(p, '%');
        if (percent != p)
        {
            std::size_t run = percent ? static_cast<std::size_t>(percent - p) : std::strlen(p);
            out.Write(p, run);
            if (percent == nullptr)
                break;
        }

        FormatData data;
        const char* next = ReadFormat8(percent, &data, &args);
        const char* text = nullptr; // null: print the conversion itself
        std::size_t length = 0;
        char single;

        switch (data.conversion)
        {
        case '%':
            single = '%';
            text = &single;
            length = 1;
            break;

        case 'd':
        case 'i':
        case 'u':
        case 'o':
        case 'x':
        case 'X':
        case 'b':
            // The type given to va_arg must match what the caller passed, or the arguments after
            // it would be read from the wrong place.
            switch (data.size)
            {
            case FormatData::kSizeLongLong:
            case FormatData::kSizeI64:
                text = WriteLongLong(data, va_arg(args, long long), numberEnd);
                break;
            case FormatData::kSizeI128:
                text = WriteLongLong(data, static_cast<std::int64_t>(va_arg(args, UInt128)), numberEnd);
                break;
            case FormatData::kSizeLong:
                text = WriteLongLong(data, va_arg(args, long), numberEnd);
                break;
            case FormatData::kSizeIntMax:
                text = WriteLongLong(data, va_arg(args, std::intmax_t), numberEnd);
                break;
            case FormatData::kSizeSize:
                text = WriteLongLong(data, static_cast<std::int64_t>(va_arg(args, std::size_t)), numberEnd);
                break;
            case FormatData::kSizePtrDiff:
                text = WriteLongLong(data, va_arg(args, std::ptrdiff_t), numberEnd);
                break;
            default:
                // 'h', 'hh', 'I8' and 'I16' arrive here too, since such arguments are promoted to
                // int when passed through "...".
                text = WriteLong(data, va_arg(args, int), numberEnd);
                break;
            }
            if (text != nullptr)
                length = static_cast<std::size_t>(numberEnd - text);
            break;

        case 'p':
            text = WriteLongLong(data, static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(va_arg(args, void*))),
                                 numberEnd);
            if (text != nullptr)
                length = static_cast<std::size_t>(numberEnd - text);
            break;

        case 'c':
            single = static_cast<char>(va_arg(args, int));
            text = &single;
            length = 1;
            break;

        case 's':
        case 'S':
            if (data.size == FormatData::kSizeWideText)
            {
                const unsigned short* wide = va_arg(args, const unsigned short*);
                if (wide != nullptr)
                {
                    WriteWideField(out, data, wide);
                    p = next;
                    continue;
                }
            }
            else
            {
                text = va_arg(args, const char*);
            }
            // Catches a null of either width. The replacement is 8-bit and obeys the precision, so
            // "%.3s" of null prints "(nu".
            if (text == nullptr)
                text = "(null)";
            length = BoundedLength(text, data.precision);
            break;

        case 'e':
        case 'f':
        case 'g':
        case 'E':
        case 'F':
        case 'G':
        {
            // 'L' takes the host's long double; it is printed, like every
            // float, in single precision.
            double value = data.size == FormatData::kSizeLongDouble ? static_cast<double>(va_arg(args, long double))
                                                                    : va_arg(args, double);
            text = WriteDouble(data, value, numberEnd);
            if (text != nullptr)
                length = static_cast<std::size_t>(numberEnd - text);
            break;
        }

        case 'a':
        case 'A':
            // Accepted but not printed; the value is still taken so that the
            // conversions after it get their own arguments.
            if (data.size == FormatData::kSizeLongDouble)
                (void)va_arg(args, long double);
            else
                (void)va_arg(args, double);
            break;

        case 'n':
            // The count is of the complete output so far, including what a full buffer did not
            // take. 'n' itself prints nothing.
            StoreCount(data, va_arg(args, void*), out.Count());
            p = next;
            continue;

        default:
            break;
        }

        // The text is null for a refused or unknown conversion and for a number that cannot be
        // written; the format's own bytes are sent instead. A format ending in a lone '%' thus
        // prints it, and next then stands on the terminator, which ends the loop.
        if (text == nullptr)
            out.Write(percent, static_cast<std::size_t>(next - percent));
        else
            WriteField(out, data, text, length, IsNumericConversion(data.conversion));
        p = next;
    }

    va_end(args);
    return out.Failed() ? -1 : out.Count();
}

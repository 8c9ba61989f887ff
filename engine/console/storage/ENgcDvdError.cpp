#include "engine/console/storage/ENgcDvdError.h"

#include "platform/dvd/DVD.h"
#include "platform/os/OS.h"
#include "platform/sc/SC.h"

#include <initializer_list>
#include <string_view>

int SelectedLanguage = -1;

void NGCSetLanguage(int language)
{
    SelectedLanguage = language;
}

int NGCGetLanguage()
{
    if (SelectedLanguage != -1)
        return SelectedLanguage;
    switch (SCGetLanguage())
    {
    case SC_LANG_ENGLISH:
        return 0;
    case SC_LANG_FRENCH:
        return 2;
    case SC_LANG_SPANISH:
        return 5;
    default:
        return 0;
    }
}

const std::uint16_t* ENgcGetDVDErrorString(int status)
{
    const std::uint16_t(*table)[kNgcDvdErrorMessageUnits] = kNgcDvdErrorEnglish;
    switch (NGCGetLanguage())
    {
    case 2:
        table = kNgcDvdErrorFrench;
        break;
    case 3:
        table = kNgcDvdErrorGerman;
        break;
    case 4:
        table = kNgcDvdErrorItalian;
        break;
    case 5:
        table = kNgcDvdErrorSpanish;
        break;
    case 6:
        table = kNgcDvdErrorDutch;
        break;
    case 13:
        table = kNgcDvdErrorPortuguese;
        break;
    case 14:
        // The Japanese units are Shift-JIS pairs: only a Shift-JIS system
        // font can draw them.
        if (OSGetFontEncode() == OS_FONT_ENCODE_SJIS)
            table = kNgcDvdErrorJapanese;
        break;
    default:
        break;
    }
    switch (status)
    {
    case DVD_STATE_COVER_OPEN:
        return table[1];
    case DVD_STATE_NO_DISK:
        return table[2];
    case DVD_STATE_WRONG_DISK:
        return table[3];
    default: // a read error, and anything unexpected
        return table[0];
    }
}

namespace
{

using Units = std::uint16_t[kNgcDvdErrorMessageUnits];

// The helpers are constexpr, not consteval: one compiler refuses a consteval
// call on the loop variables of the consteval encoder below, which is what
// keeps the whole encoding at compile time.

// One code point of UTF-8 text, advancing `at`.
constexpr char32_t NextCodePoint(std::u8string_view text, std::size_t& at)
{
    auto byte = [&](std::size_t i) { return static_cast<char32_t>(text[i]); };
    char32_t c = byte(at);
    if (c < 0x80)
    {
        at += 1;
        return c;
    }
    if ((c & 0xE0) == 0xC0)
    {
        c = ((c & 0x1F) << 6) | (byte(at + 1) & 0x3F);
        at += 2;
        return c;
    }
    if ((c & 0xF0) != 0xE0)
        throw "only characters of the basic plane";
    c = ((c & 0x0F) << 12) | ((byte(at + 1) & 0x3F) << 6) | (byte(at + 2) & 0x3F);
    at += 3;
    return c;
}

// The western unit of a character: its Windows-1252 value, with 0xFF in the
// high byte from 0x80 up. The Italian blank stored as 0x2020 is written
// "\u2020" and keeps that unit.
constexpr std::uint16_t WesternUnit(char32_t c)
{
    if (c == U'\n')
        return 0x000A;
    if (c < 0x80)
        return static_cast<std::uint16_t>(c);
    if (c >= 0xA0 && c <= 0xFF)
        return static_cast<std::uint16_t>(0xFF00 | c);
    if (c == 0x2020)
        return 0x2020;
    throw "a character the western tables cannot hold";
}

// The Shift-JIS pair of a character of the Japanese messages, high byte
// first; a line break is 0x0A00.
constexpr std::uint16_t JapaneseUnit(char32_t c)
{
    struct Pair
    {
        char32_t c;
        std::uint16_t unit;
    };
    constexpr Pair kOthers[] = {
        {U'\n', 0x0A00}, {U'\u3000', 0x8140}, {U'、', 0x8141}, {U'。', 0x8142}, {U'ー', 0x815B}, {U'「', 0x8175},
        {U'」', 0x8176}, {U'下', 0x89BA},     {U'開', 0x8A4A}, {U'合', 0x8D87}, {U'取', 0x8EE6}, {U'書', 0x8F91},
        {U'場', 0x8FEA}, {U'説', 0x90E0},     {U'続', 0x91B1}, {U'体', 0x91CC}, {U'読', 0x93C7}, {U'閉', 0x95C2},
        {U'本', 0x967B}, {U'明', 0x96BE},     {U'扱', 0x88B5},
    };
    if (c >= U'ぁ' && c <= U'ん')
        return static_cast<std::uint16_t>(0x829F + (c - U'ぁ'));
    if (c >= U'ァ' && c <= U'ヶ')
    {
        // The katakana row skips 0x837F.
        auto unit = static_cast<std::uint16_t>(0x8340 + (c - U'ァ'));
        return unit >= 0x837F ? static_cast<std::uint16_t>(unit + 1) : unit;
    }
    if (c >= U'Ａ' && c <= U'Ｚ')
        return static_cast<std::uint16_t>(0x8260 + (c - U'Ａ'));
    if (c >= U'ａ' && c <= U'ｚ')
        return static_cast<std::uint16_t>(0x8281 + (c - U'ａ'));
    for (const Pair& pair : kOthers)
    {
        if (pair.c == c)
            return pair.unit;
    }
    throw "a character the Japanese table does not map";
}

struct Messages
{
    Units text[kNgcDvdErrorMessageCount];
};

// The messages as units, zero-filled; a message too long for its units does
// not compile. Three texts are given: the disc cannot be read, the cover is
// open, and insert the disc, which serves both when no disc is in the drive
// and when another one is.
template <bool kJapanese>
consteval Messages Encode(std::initializer_list<std::u8string_view> texts)
{
    Messages out{};
    int m = 0;
    if (texts.size() != 3)
        throw "three texts a language";
    for (std::u8string_view text : texts)
    {
        int n = 0;
        for (std::size_t at = 0; at < text.size();)
        {
            if (n >= kNgcDvdErrorMessageUnits - 1)
                throw "a message longer than its units";
            char32_t c = NextCodePoint(text, at);
            out.text[m][n++] = kJapanese ? JapaneseUnit(c) : WesternUnit(c);
        }
        ++m;
    }
    for (int n = 0; n < kNgcDvdErrorMessageUnits; ++n)
        out.text[3][n] = out.text[2][n];
    return out;
}

constexpr Messages kEnglish = Encode<false>({
    u8"The disc could not be read.  Refer to the Wii Operations Manual for details.",
    u8"The Disc Cover is open.  If you want to continue the game, please close the Disc Cover.",
    u8"Please insert The Tavs Game Disc.",
});
constexpr Messages kFrench = Encode<false>({
    u8"Impossible de lire le disque. Veuillez vous référer au mode d'emploi Wii pour plus de détails.",
    u8"Le couvercle est ouvert. Pour continuer à jouer, veuillez fermer le couvercle.",
    u8"Veuillez insérer le disque de jeu The Tavs.",
});
constexpr Messages kGerman = Encode<false>({
    u8"Diese Disc kann nicht gelesen werden. Bitte lies die Wii-Bedienungsanleitung, um weitere Informationen zu "
    u8"erhalten.",
    u8"Der Disc-Deckel ist geöffnet. Bitte den Disc-Deckel schließen, um mit dem Spiel fortzufahren.",
    u8"Bitte lege die Spiel-Disc von The Tavs ein.",
});
constexpr Messages kItalian = Encode<false>({
    u8"Impossibile leggere il disco.\u2020Per maggiori informazioni, consulta il manuale di istruzioni della console "
    u8"Wii.",
    u8"Il coperchio del disco è aperto. Se vuoi proseguire nel gioco, chiudi il coperchio del disco.",
    u8"Inserisci il disco di gioco di The Tavs.",
});
constexpr Messages kSpanish = Encode<false>({
    u8"No se puede leer el disco. Consulta el manual de instrucciones de la consola Wii para obtener más información.",
    u8"La tapa está abierta. Si quieres seguir jugando, debes cerrar la tapa.",
    u8"Inserta el disco de juego de The Tavs.",
});
constexpr Messages kDutch = Encode<false>({
    u8"De disk kan niet worden gelezen. Lees de Wii-handleiding voor meer informatie.",
    u8"De disc-deksel is open. Sluit de disc-deksel als je verder wilt spelen.",
    u8"Plaats de disc van The Tavs.",
});
constexpr Messages kPortuguese = Encode<false>({
    u8"O Disco de Jogo não pode ser lido. Favor ler o Manual de Operações Wii para mais informações.",
    u8"A Tampa do Disco está aberta. Se deseja continuar a jogar, por favor feche a Tampa do Disco.",
    u8"Por favor insira o Disco de Jogo de The Tavs.",
});
constexpr Messages kJapanese = Encode<true>({
    u8"ディスクを読めませんでした。\nくわしくは、本体の取扱説明書を\nお読みください。",
    u8"ディスクカバーが開いています。\nゲームを続ける場合はディスクカバーを\n閉めて下さい。",
    u8"「Ｔｈｅ　Ｔａｖｓ」のディスクを\nセットしてください。",
});

} // namespace

const ENgcDvdErrorTable& kNgcDvdErrorEnglish = kEnglish.text;
const ENgcDvdErrorTable& kNgcDvdErrorFrench = kFrench.text;
const ENgcDvdErrorTable& kNgcDvdErrorGerman = kGerman.text;
const ENgcDvdErrorTable& kNgcDvdErrorItalian = kItalian.text;
const ENgcDvdErrorTable& kNgcDvdErrorSpanish = kSpanish.text;
const ENgcDvdErrorTable& kNgcDvdErrorDutch = kDutch.text;
const ENgcDvdErrorTable& kNgcDvdErrorPortuguese = kPortuguese.text;
const ENgcDvdErrorTable& kNgcDvdErrorJapanese = kJapanese.text;

#include "ui/core/util/CDirtyXml.h"

#include <cstring>
#include <new>

char _DirtyXml_strRetnBuf0[128];
char _DirtyXml_strRetnBuf1[128];

namespace
{

constexpr int kBufferSize = 128;

constexpr bool IsWhite(char c)
{
    return c != '\0' && static_cast<unsigned char>(c) <= 32;
}

constexpr bool IsHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

constexpr bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

const char* SkipWhite(const char* p)
{
    while (IsWhite(*p))
        ++p;
    return p;
}

// Passes up to `count` characters, never the terminator.
const char* Pass(const char* p, int count)
{
    for (; count > 0 && *p; --count)
        ++p;
    return p;
}

// One decoded character of an entity that starts just after "&"; answers
// where reading goes on. Unknown names give "~" and are read as text.
const char* ContentChar(const char* p, char& out)
{
    struct Named
    {
        const char* name;
        char character;
    };
    static constexpr Named kNamed[] = {{"amp", '&'}, {"apos", '\''}, {"quot", '"'}, {"lt", '<'}, {"gt", '>'}};
    const char* q = nullptr;
    if (p[0] == '#' && (p[1] == 'x' || p[1] == 'X') && IsHex(p[2]))
    {
        unsigned int value = 0;
        for (q = p + 2; IsHex(*q); ++q)
            value = value * 16 + _Xml_BtmDecode[static_cast<unsigned char>(*q)];
        out = static_cast<char>(value & 0xFF);
    }
    else if (p[0] == '#' && IsDigit(p[1]))
    {
        unsigned int value = 0;
        for (q = p + 1; IsDigit(*q); ++q)
            value = value * 10 + static_cast<unsigned int>(*q - '0');
        out = static_cast<char>(value & 0xFF);
    }
    else
    {
        for (const Named& named : kNamed)
        {
            const std::size_t length = std::strlen(named.name);
            if (std::strncmp(p, named.name, length) == 0)
            {
                out = named.character;
                q = p + length;
                break;
            }
        }
    }
    if (!q)
    {
        out = '~';
        return p;
    }
    return *q == ';' ? q + 1 : q;
}

// Where a start tag's content begins: null when `s` is no tag or closes
// itself; the terminator when no ">" comes.
const char* ContentFind(const char* s)
{
    if (*s != '<')
        return nullptr;
    const char* p = s;
    while (*p && *p != '>')
        ++p;
    if (!*p)
        return p;
    return p[-1] == '/' ? nullptr : p + 1;
}

// How many children the node at `s` has: its element and text runs up to
// its end tag, or its one text.
int CountChildren(const char* s)
{
    const char* c = XmlNextChild(s);
    if (c)
    {
        int count = 1;
        for (c = XmlSkip(c); c && !(c[0] == '<' && c[1] == '/'); c = XmlSkip(c))
            ++count;
        return count;
    }
    char probe[2];
    return XmlContentGetString(s, probe, 2, nullptr) == 1 ? 1 : 0;
}

} // namespace

const unsigned char _Xml_BtmDecode[256] = {
    0, 0,  0,  0,  0,  0,  0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0,  0,  0,  0,  0,  0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 0, 0, 0,
    0, 10, 11, 12, 13, 14, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 10, 11, 12, 13, 14, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};

const char* XmlNextChild(const char* s)
{
    // A node at the very end has no text after it to hold a child.
    if (!s || !*s)
        return nullptr;
    for (const char* p = s + 1;; ++p)
    {
        if (!*p)
            return p;
        if (*p == '/')
            return nullptr;
        if (*p == '<')
            return p[1] == '/' ? nullptr : p;
    }
}

const char* XmlSkip(const char* s)
{
    if (!s || *s != '<')
        return nullptr;
    const char* p = s;
    if (s[1] == '?')
    {
        p = s + 2;
        while (*p && *p != '?' && p[1] != '>')
            ++p;
        p = Pass(p, 2);
    }
    else if (s[1] == '!')
    {
        int depth = 1;
        for (p = s + 1; *p && depth > 0; ++p)
            depth += *p == '<' ? 1 : *p == '>' ? -1 : 0;
    }
    else
    {
        int depth = 1;
        p = s + 1;
        while (*p && depth > 0)
        {
            if (*p == '<')
            {
                depth += p[1] == '/' ? -1 : 1;
                const char* close = p;
                while (*close && *close != '>')
                    ++close;
                if (!*close)
                    p = close;
                else if (close[-1] == '/' && close - 1 > p)
                    p = close - 1;
                else
                    p = close + 1;
            }
            else if (p[0] == '/' && p[1] == '>')
            {
                --depth;
                p += 2;
            }
            else
                ++p;
        }
    }
    p = SkipWhite(p);
    return *p ? p : nullptr;
}

int XmlGetNodeName(const char* s, char* buffer, int size)
{
    if (!s || *s != '<' || !buffer || size <= 0)
        return -1;
    int n = 0;
    for (const char* p = s + 1; *p && *p != ' ' && *p != '/' && *p != '>' && n < size - 1; ++p)
        buffer[n++] = *p;
    buffer[n] = '\0';
    return n;
}

int XmlGetNodeValue(const char* s, char* buffer, int size)
{
    if (!s || !buffer || size <= 0)
        return -1;
    int n = 0;
    for (const char* p = s; *p && *p != '<' && n < size - 1; ++p)
        buffer[n++] = *p;
    buffer[n] = '\0';
    return n;
}

const char* _XmlAttribFindByIndex(const char* s, int n)
{
    if (!s || *s != '<' || n < 0)
        return nullptr;
    const char* p = s + 1;
    while (*p && !IsWhite(*p) && *p != '>')
        ++p;
    for (int i = 0;; ++i)
    {
        p = SkipWhite(p);
        const char* start = p;
        while (*p && *p != '=' && *p != '>')
            ++p;
        if (*p != '=')
            return nullptr;
        if (i == n)
            return start;
        p = SkipWhite(p + 1);
        if (*p == '"' || *p == '\'')
        {
            const char quote = *p++;
            while (*p && *p != quote)
                ++p;
            p = Pass(p, 1);
        }
        else
            while (*p && !IsWhite(*p))
                ++p;
    }
}

int XmlGetAttribName(const char* attribute, char* buffer, int size)
{
    if (!attribute || !buffer || size <= 0)
        return -1;
    int n = 0;
    for (const char* p = attribute; *p && *p != '=' && n < size - 1; ++p)
        buffer[n++] = *p;
    buffer[n] = '\0';
    return n + 1;
}

int XmlGetAttribValue(const char* attribute, char* buffer, int size)
{
    if (!attribute || !buffer || size <= 0)
        return -1;
    const char* p = attribute;
    while (*p && *p != '=')
        ++p;
    if (!*p)
        return -1;
    ++p;
    while (*p == ' ' || *p == '\t')
        ++p;
    char quote = '\0';
    if (*p == '"' || *p == '\'')
        quote = *p++;
    int n = 0;
    while (*p && *p != '>' && (quote == '\0' || *p != quote) && n < size - 1)
    {
        if (*p == '&')
            p = ContentChar(p + 1, buffer[n++]);
        else
            buffer[n++] = *p++;
    }
    buffer[n] = '\0';
    return n + 1;
}

int XmlContentGetString(const char* s, char* buffer, int size, const char* fallback)
{
    if (!buffer || size <= 0)
        return -1;
    const char* p = s ? ContentFind(s) : nullptr;
    int n = 0;
    if (!p)
    {
        if (!fallback)
            return -1;
        for (; fallback[n] && n < size - 1; ++n)
            buffer[n] = fallback[n];
        buffer[n] = '\0';
        return n;
    }
    p = SkipWhite(p);
    while (*p && *p != '<' && n < size - 1)
    {
        if (*p == '&')
            p = ContentChar(p + 1, buffer[n++]);
        else
            buffer[n++] = *p++;
    }
    while (n > 0 && IsWhite(buffer[n - 1]))
        --n;
    buffer[n] = '\0';
    return n;
}

CDirtyXmlNode::CDirtyXmlNode(const char* source) : mpSource(source), mType(source && *source == '<' ? kElement : kText)
{
}

CDirtyXmlNode::~CDirtyXmlNode()
{
    DropChildren();
}

void CDirtyXmlNode::DropChildren()
{
    // Iterative: every descendant is emptied before it is deleted, so no
    // destructor recurses.
    std::vector<CDirtyXmlNode*> doomed;
    auto take = [&doomed](CDirtyXmlNode* node) {
        for (int i = 0; i < node->mChildCount; ++i)
            doomed.push_back(node->mpChildren[i]);
        delete[] node->mpChildren;
        node->mpChildren = nullptr;
        node->mChildCount = 0;
    };
    take(this);
    while (!doomed.empty())
    {
        CDirtyXmlNode* node = doomed.back();
        doomed.pop_back();
        if (!node)
            continue;
        take(node);
        delete node;
    }
    mChildCursor = 0;
}

// Iterative, so that a deeply nested text cannot exhaust the stack.
void CDirtyXmlNode::BuildTree(const char* text)
{
    if (!text || !*text)
        return;
    auto* top = new (std::nothrow) CDirtyXmlNode(text);
    mpChildren = top ? new (std::nothrow) CDirtyXmlNode* [1] { top } : nullptr;
    if (!mpChildren)
    {
        delete top;
        return;
    }
    mChildCount = 1;
    std::vector<std::pair<CDirtyXmlNode*, CDirtyXmlNode*>> work{{this, top}};
    while (!work.empty())
    {
        auto [parent, node] = work.back();
        work.pop_back();
        node->mpParent = parent;
        const int count = CountChildren(node->mpSource);
        if (count <= 0)
            continue;
        node->mpChildren = new (std::nothrow) CDirtyXmlNode*[static_cast<std::size_t>(count)]();
        if (!node->mpChildren)
            continue;
        node->mChildCount = count;
        const char* c = XmlNextChild(node->mpSource);
        if (!c)
        {
            // The one text child starts right after the tag's first ">".
            c = node->mpSource;
            while (*c && *c != '>')
                ++c;
            c = Pass(c, 1);
        }
        for (int i = 0; i < count && c; ++i)
        {
            node->mpChildren[i] = new (std::nothrow) CDirtyXmlNode(c);
            if (!node->mpChildren[i])
                break;
            work.emplace_back(node, node->mpChildren[i]);
            c = XmlSkip(c);
        }
        // A child that could not be made ends the list where it is.
        int made = 0;
        while (made < count && node->mpChildren[made])
            ++made;
        node->mChildCount = made;
    }
}

int CDirtyXmlNode::IndexInParent() const
{
    if (!mpParent)
        return -1;
    for (int i = 0; i < mpParent->mChildCount; ++i)
        if (mpParent->mpChildren[i] == this)
            return i;
    return -1;
}

VurXmlAttribute CDirtyXmlNode::getFirstAttribute()
{
    mAttributeCursor = 0;
    return getNextAttribute();
}

VurXmlAttribute CDirtyXmlNode::getNextAttribute()
{
    const char* attribute = _XmlAttribFindByIndex(mpSource, mAttributeCursor);
    if (XmlGetAttribName(attribute, _DirtyXml_strRetnBuf0, kBufferSize) < 0 ||
        XmlGetAttribValue(attribute, _DirtyXml_strRetnBuf1, kBufferSize) < 0)
        return {nullptr, nullptr};
    ++mAttributeCursor;
    return {_DirtyXml_strRetnBuf0, _DirtyXml_strRetnBuf1};
}

IVurXmlNode* CDirtyXmlNode::getFirstChildNode()
{
    mChildCursor = 0;
    return getNextChildNode();
}

IVurXmlNode* CDirtyXmlNode::getNextChildNode()
{
    if (mChildCursor >= mChildCount)
        return nullptr;
    return mpChildren[mChildCursor++];
}

IVurXmlNode* CDirtyXmlNode::firstChild()
{
    return mChildCount > 0 ? mpChildren[0] : nullptr;
}

IVurXmlNode* CDirtyXmlNode::lastChild()
{
    return mChildCount > 0 ? mpChildren[mChildCount - 1] : nullptr;
}

IVurXmlNode* CDirtyXmlNode::nextSibling()
{
    const int i = IndexInParent();
    return i >= 0 && i + 1 < mpParent->mChildCount ? mpParent->mpChildren[i + 1] : nullptr;
}

IVurXmlNode* CDirtyXmlNode::previousSibling()
{
    const int i = IndexInParent();
    return i > 0 ? mpParent->mpChildren[i - 1] : nullptr;
}

const char* CDirtyXmlNode::nodeName()
{
    if (mType != kElement || XmlGetNodeName(mpSource, _DirtyXml_strRetnBuf0, kBufferSize) < 0)
        return nullptr;
    return _DirtyXml_strRetnBuf0;
}

const char* CDirtyXmlNode::nodeValue()
{
    if (mType != kText || XmlGetNodeValue(mpSource, _DirtyXml_strRetnBuf0, kBufferSize) < 0)
        return nullptr;
    return _DirtyXml_strRetnBuf0;
}

// The document's own type is neither element nor text: it names nothing.
CDirtyXml::CDirtyXml() : CDirtyXmlNode(nullptr)
{
    mType = 0;
}

CDirtyXml::~CDirtyXml()
{
    DropChildren();
    for (Earlier& earlier : mEarlier)
        for (CDirtyXmlNode* node : earlier.nodes)
            delete node;
}

void CDirtyXml::parseXml(const char* source)
{
    if (mChildCount > 0 || mpText)
    {
        // Nodes of the earlier tree may still be wrapped by the player.
        Earlier earlier;
        earlier.text = std::move(mpText);
        for (int i = 0; i < mChildCount; ++i)
            earlier.nodes.push_back(mpChildren[i]);
        delete[] mpChildren;
        mpChildren = nullptr;
        mChildCount = 0;
        mChildCursor = 0;
        mEarlier.push_back(std::move(earlier));
    }
    mpSource = nullptr;
    if (!source || !*source)
        return;
    const std::size_t length = std::strlen(source);
    mpText.reset(new (std::nothrow) char[length + 1]);
    if (!mpText)
        return;
    std::memcpy(mpText.get(), source, length + 1);
    mpSource = mpText.get();
    BuildTree(mpSource);
}

IVurXml* CDirtyXmlImpl::createNewVurXml(const char* source)
{
    auto* document = new (std::nothrow) CDirtyXml;
    if (!document)
        return nullptr;
    if (source && *source)
        document->parseXml(source);
    return document;
}

// A movie's XML text from any bytes (up to the first zero byte, as the
// player hands it over): the document builds, and every node answers every
// question within its text: names, values and attributes of at most 127
// characters, children that name their parent, and siblings both ways. A
// second parse into the same document leaves the first tree's nodes
// answering.
#include "fuzz/FuzzOps.h"

#include "ui/core/util/CDirtyXml.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace
{

using fuzzops::Check;

void Walk(IVurXmlNode* node, IVurXmlNode* parent, int& budget)
{
    if (--budget < 0)
        return;
    Check(node->parentNode() == parent, "a child names its parent");
    if (const char* name = node->nodeName())
        Check(std::strlen(name) <= 127, "a name of at most 127");
    if (const char* value = node->nodeValue())
        Check(std::strlen(value) <= 127, "a value of at most 127");
    Check(node->nodeType() == 1 || node->nodeType() == 3 || !parent, "a node is an element or a text");
    int attributes = 0;
    for (VurXmlAttribute a = node->getFirstAttribute(); a.name && attributes < 256; a = node->getNextAttribute())
    {
        Check(a.value != nullptr && std::strlen(a.name) <= 127 && std::strlen(a.value) <= 127,
              "an attribute of at most 127", attributes);
        ++attributes;
    }
    IVurXmlNode* previous = nullptr;
    int count = 0;
    for (IVurXmlNode* child = node->getFirstChildNode(); child; child = node->getNextChildNode())
    {
        Check(child->previousSibling() == previous, "siblings both ways", count);
        if (previous)
            Check(previous->nextSibling() == child, "siblings both ways", count);
        previous = child;
        ++count;
        Walk(child, node, budget);
    }
    Check(node->lastChild() == previous, "the last child ends the walk");
    Check((node->hasChildNodes() != 0) == (count > 0), "children counted");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    if (size > 1 << 16)
        return 0;
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    CDirtyXmlImpl impl;
    IVurXml* document = impl.createNewVurXml(text.c_str());
    Check(document != nullptr, "a document is made");
    int budget = 100000;
    Walk(document, nullptr, budget);
    IVurXmlNode* first = document->firstChild();
    // Half the text again: the first tree still answers.
    document->parseXml(text.substr(0, text.size() / 2).c_str());
    budget = 100000;
    Walk(document, nullptr, budget);
    if (first)
        first->nodeName();
    delete document;
    return 0;
}

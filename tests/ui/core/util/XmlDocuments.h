// The XML documents the parser's tests read, which also seed its fuzz
// target: each names what it shows.
#pragma once

namespace xmldocs
{

struct Document
{
    const char* name;
    const char* text;
};

inline constexpr Document kDocuments[] = {
    {"attributes_and_children", "<a x='1' y=\"2\"><b/>hi</a>"},
    {"only_text", "<a>hi</a>"},
    {"only_spaces", "<a>   </a>"},
    {"self_closed", "<a/>"},
    {"child_attributes", "<a><b z='9'/></a>"},
    {"entities", "<e v='&#x41;&#65;&amp;&lt;&gt;&quot;&apos;&nope;'>&amp; t &#x4a;&#x6a; </e>"},
    {"prolog_and_comment", "<?xml version='1.0'?>\n<!-- a <note> -->\n<r><i n='1'>one</i>\n<i n='2'/></r>"},
    {"nested", "<m><s><t k=v>deep</t></s><s/>tail</m>"},
};

} // namespace xmldocs

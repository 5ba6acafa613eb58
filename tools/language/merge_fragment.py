#!/usr/bin/env python3
"""Merges screen elements and messages into every language file.

    python3 tools/language/merge_fragment.py FRAGMENT.xml [data/Language]

FRAGMENT.xml holds either screen elements directly (<FrmX>…</FrmX> …) or
<Fragment><Forms>…</Forms><Messages>…</Messages></Fragment>. A screen element
replaces the element of the same name in the forms section (or is appended);
a message is added where its key is missing and left alone where it exists.
The text is English; a file that already has a translation of a screen keeps
the entries it has and gains only the missing ones.
"""
import glob
import os
import re
import sys
import xml.etree.ElementTree as ET


def parse_fragment(path):
    text = open(path, encoding="utf-8").read().strip()
    root = ET.fromstring("<Wrap>" + text + "</Wrap>")
    frag = root.find("Fragment")
    forms, messages = [], []
    if frag is not None:
        f = frag.find("Forms")
        m = frag.find("Messages")
        forms = list(f) if f is not None else []
        messages = list(m) if m is not None else []
    else:
        forms = list(root)
    return forms, messages


def serialize(elem, indent):
    ET.indent(elem, space="  ", level=indent // 2)
    return " " * indent + ET.tostring(elem, encoding="unicode").rstrip()


def merge_screen(text, elem, english):
    name = elem.tag
    pattern = re.compile(r"(\n[ \t]*)<%s\b[^>]*?(/>|>.*?</%s>)" % (re.escape(name), re.escape(name)), re.S)
    m = pattern.search(text)
    if m and not english:
        # Keep existing (translated) entries, add the missing ones.
        existing = ET.fromstring(m.group(0).strip())
        keys = {(i.get("ItemName"), i.get("ParaId")) for i in existing}
        for child in elem:
            if (child.get("ItemName"), child.get("ParaId")) not in keys and child.tag == "Item":
                existing.append(child)
            elif child.tag != "Item" and existing.find(child.tag) is None:
                existing.append(child)
        new = serialize(existing, 4)
        return text[: m.start()] + "\n" + new + text[m.end():]
    new = serialize(elem, 4)
    if m:
        return text[: m.start()] + "\n" + new + text[m.end():]
    close = text.index("</Forms>")
    line_start = text.rfind("\n", 0, close)
    return text[:line_start] + "\n" + new + text[line_start:]


def merge_message(text, elem):
    if re.search(r"<%s[\s>/]" % re.escape(elem.tag), text):
        return text
    close = text.index("</Messages>")
    line_start = text.rfind("\n", 0, close)
    return text[:line_start] + "\n" + serialize(elem, 4) + text[line_start:]


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    folder = sys.argv[2] if len(sys.argv) > 2 else "data/Language"
    forms, messages = parse_fragment(sys.argv[1])
    for path in sorted(glob.glob(os.path.join(folder, "*.xml"))):
        english = os.path.basename(path) == "English.xml"
        text = open(path, encoding="utf-8").read()
        for e in forms:
            text = merge_screen(text, e, english)
        for e in messages:
            text = merge_message(text, e)
        open(path, "w", encoding="utf-8").write(text)
        ET.fromstring(text.encode("utf-8"))  # still well-formed
    print("merged %d screen(s), %d message(s) into %s" % (len(forms), len(messages), folder))
    return 0


if __name__ == "__main__":
    sys.exit(main())

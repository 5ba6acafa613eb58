#!/usr/bin/env python3
"""Merges screen elements and messages into every language file.

    python3 tools/language/merge_fragment.py [--update-messages] FRAGMENT.xml [data/Language]

FRAGMENT.xml holds either screen elements directly (<FrmX>…</FrmX> …) or
<Fragment><Forms>…</Forms><Messages>…</Messages></Fragment>. A screen element
replaces the element of the same name in the forms section (or is appended);
a message is added where its key is missing and left alone where it exists.
The text is English; a file that already has a translation of a screen keeps
the entries it has and gains only the missing ones.

With --update-messages an existing message is replaced too: in English.xml
always, in another file only while its text is still the English one (not yet
translated), so a translation is never overwritten.

Fragments of screens added this way are kept in tools/language/fragments/.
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


def message_pattern(key):
    return re.compile(r"(\n[ \t]*)<%s(?:\s*/>|>.*?</%s>)" % (re.escape(key), re.escape(key)), re.S)


def message_text(elem):
    """The text a reader shows: the lines of a message joined, or its plain text."""
    lines = list(elem)
    if not lines:
        return elem.text or ""
    return "\r".join(line.text or "" for line in lines)


def existing_message(text, key):
    m = message_pattern(key).search(text)
    return (m, ET.fromstring(m.group(0).strip())) if m else (None, None)


def merge_message(text, elem, replace_if=None):
    m, old = existing_message(text, elem.tag)
    if m:
        if replace_if is None or not replace_if(old):
            return text
        return text[: m.start()] + "\n" + serialize(elem, 4) + text[m.end():]
    close = text.index("</Messages>")
    line_start = text.rfind("\n", 0, close)
    return text[:line_start] + "\n" + serialize(elem, 4) + text[line_start:]


def main():
    args = sys.argv[1:]
    update = "--update-messages" in args
    args = [a for a in args if a != "--update-messages"]
    if not args:
        print(__doc__, file=sys.stderr)
        return 2
    folder = args[1] if len(args) > 1 else "data/Language"
    forms, messages = parse_fragment(args[0])
    # The English texts before this merge: a file still holding one of them has no translation of it.
    english_path = os.path.join(folder, "English.xml")
    english_text = open(english_path, encoding="utf-8").read()
    english_before = {}
    for e in messages:
        _, old = existing_message(english_text, e.tag)
        if old is not None:
            english_before[e.tag] = message_text(old)
    for path in sorted(glob.glob(os.path.join(folder, "*.xml"))):
        english = os.path.basename(path) == "English.xml"
        text = open(path, encoding="utf-8").read()
        for e in forms:
            text = merge_screen(text, e, english)
        for e in messages:
            replace_if = None
            if update:
                before = english_before.get(e.tag)
                replace_if = lambda old, before=before: english or message_text(old) == before
            text = merge_message(text, e, replace_if)
        open(path, "w", encoding="utf-8").write(text)
        ET.fromstring(text.encode("utf-8"))  # still well-formed
    print("merged %d screen(s), %d message(s) into %s" % (len(forms), len(messages), folder))
    return 0


if __name__ == "__main__":
    sys.exit(main())

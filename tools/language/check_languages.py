#!/usr/bin/env python3
"""Shows a translator where each language file stands against English.xml.

    python3 tools/language/check_languages.py [data/Language] [--pictures data/img] [--all] [--strict]

Per file: every entry of English.xml that the file lacks, every entry it holds
that English.xml does not, entries that stand out of English.xml's order, and
entries whose text is still the English one. An entry is a screen element's
<Item> (by its screen and ItemName), a message (by its key) or a data entry
(by its section and ParaId). Texts that are the same in every language (units,
symbols, model numbers, numbers) are not listed as untranslated.

Per language, the words of the screen pictures as well: every text of the
pictures <name>_LANG.svg that holds words and that the language's table
(<pictures>/texts/<Language>.txt, "English text<TAB>translation") lacks, the
texts it leaves as in English, lines that are not "text<TAB>text" or repeat a
text, and entries no picture has. Symbols, formulas and series names (no run
of three small letters or four capitals) need no entry. And whether the
language has its agreement picture source (<Language>.svg, or
agreement/<Language>.txt, in the language folder).

Without --all, at most 20 lines per kind and file are printed. With --strict
the exit status is 1 when any file lacks an entry, holds one more, or has one
out of order (what the program would not find or would read elsewhere), when a
table lacks a picture text or has a faulty line, or when an agreement is
missing.
"""
import glob
import os
import re
import sys
import xml.etree.ElementTree as ET

LANGUAGES = ["Japanese", "Chinese", "Korean", "English", "Spanish", "French", "German",
             "Italian", "Portuguese", "Russian"]

# A text made only of these stays as it is in every language.
NEUTRAL = re.compile(r"^[\s\d.,:;%+\-±×·/()\[\]<>=~…A-Za-z0-9²³°µ]{0,12}$")


def entries(path):
    """(key, text) in file order."""
    root = ET.parse(path).getroot()
    out = []

    def walk(el, trail):
        for child in el:
            if child.tag == "Item":
                name = child.get("ItemName")
                key = "/".join(trail + [child.tag, name or ""])
                out.append((key, child.get("value", "")))
                continue
            para = child.get("ParaId")
            name = child.tag + (f"[{para}]" if para is not None else "")
            if len(child) == 0 or all(c.tag == "Line" for c in child):
                text = child.text or ""
                if len(child):
                    text = "\n".join((c.text or "") for c in child)
                out.append(("/".join(trail + [name]), child.get("value", text)))
            else:
                walk(child, trail + [name])

    walk(root, [])
    return out


# A picture text with words: the same rule as krv-renderimg's.
PICTURE_WORDS = re.compile(r"[a-z]{3,}|[A-Z]{4,}")
SVG_TEXT = "{http://www.w3.org/2000/svg}text"


def picture_texts(folder):
    """Texts with words of every <name>_LANG.svg: {text: [picture, ...]}."""
    texts = {}
    for path in sorted(glob.glob(os.path.join(folder, "*_LANG.svg"))):
        name = os.path.basename(path)
        for el in ET.parse(path).getroot().iter(SVG_TEXT):
            text = " ".join("".join(el.itertext()).split())
            if PICTURE_WORDS.search(text):
                texts.setdefault(text, [])
                if name not in texts[text]:
                    texts[text].append(name)
    return texts


def read_table(path):
    """({english: translation}, [faulty line descriptions])."""
    table, faults = {}, []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\r\n")
            if not line.strip() or line.startswith("#"):
                continue
            if "\t" not in line:
                faults.append(f"line {number}: no tab")
                continue
            english, translation = (" ".join(part.split()) for part in line.split("\t", 1))
            if not english or not translation:
                faults.append(f"line {number}: an empty text")
            elif english in table:
                faults.append(f"line {number}: \"{english}\" is given twice")
            else:
                table[english] = translation
    return table, faults


def check_pictures(language_folder, picture_folder, show_all):
    texts = picture_texts(picture_folder)
    faults = 0
    for language in LANGUAGES:
        agreement = [os.path.join(language_folder, language + ".svg"),
                     os.path.join(language_folder, "agreement", language + ".txt")]
        if not any(os.path.exists(p) for p in agreement):
            print(f"{language}: no agreement picture source ({language}.svg or agreement/{language}.txt)")
            faults += 1
        if language == "English":
            continue
        path = os.path.join(picture_folder, "texts", language + ".txt")
        if not os.path.exists(path):
            print(f"{language} pictures: the table {path} is missing")
            faults += 1
            continue
        table, bad = read_table(path)
        missing = [t for t in texts if t not in table]
        same = [t for t in texts if table.get(t) == t]
        unused = [t for t in table if t not in texts]
        faults += bool(missing or bad)
        print(f"{language} pictures: {len(missing)} missing, {len(same)} still English, "
              f"{len(bad)} faulty lines, {len(unused)} in no picture")
        for label, items in (("faulty", bad), ("missing", missing), ("still English", same),
                             ("in no picture", unused)):
            for t in items if show_all else items[:20]:
                where = f"  ({', '.join(texts[t])})" if t in texts and label != "faulty" else ""
                print(f"  {label}: {t}{where}")
            if not show_all and len(items) > 20:
                print(f"  {label}: … {len(items) - 20} more (--all lists them)")
    return faults


def neutral(text):
    t = text.strip()
    return not t or bool(NEUTRAL.match(t)) and not re.search(r"[a-z]{4,}", t)


def check(folder, show_all):
    english = entries(os.path.join(folder, "English.xml"))
    english_keys = [k for k, _ in english]
    english_text = dict(english)
    faults = 0
    for language in LANGUAGES:
        if language == "English":
            continue
        path = os.path.join(folder, language + ".xml")
        if not os.path.exists(path):
            print(f"{language}: the file is missing")
            faults += 1
            continue
        try:
            mine = entries(path)
        except ET.ParseError as e:
            print(f"{language}: not readable XML: {e}")
            faults += 1
            continue
        keys = [k for k, _ in mine]
        key_set = set(keys)
        missing = [k for k in english_keys if k not in key_set]
        extra = [k for k in keys if k not in english_text]
        common = [k for k in keys if k in english_text]
        english_common = [k for k in english_keys if k in key_set]
        out_of_order = [a for a, b in zip(common, english_common) if a != b]
        same = [k for k, t in mine if k in english_text and t == english_text[k] and not neutral(t)]
        faults += bool(missing or extra or out_of_order)
        print(f"{language}: {len(missing)} missing, {len(extra)} not in English.xml, "
              f"{len(out_of_order)} out of order, {len(same)} still English")
        for label, keys_ in (("missing", missing), ("not in English.xml", extra),
                             ("out of order", out_of_order), ("still English", same)):
            for k in keys_ if show_all else keys_[:20]:
                text = english_text.get(k, "")
                print(f"  {label}: {k}" + (f"  \"{text[:60]}\"" if label == "still English" else ""))
            if not show_all and len(keys_) > 20:
                print(f"  {label}: … {len(keys_) - 20} more (--all lists them)")
    return faults


def main(argv):
    args, pictures = [], None
    it = iter(argv)
    for a in it:
        if a == "--pictures":
            pictures = next(it, None)
        elif not a.startswith("--"):
            args.append(a)
    folder = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "..", "data", "Language")
    if pictures is None:
        pictures = os.path.join(folder, "..", "img")
    faults = check(folder, "--all" in argv)
    faults += check_pictures(folder, pictures, "--all" in argv)
    return 1 if faults and "--strict" in argv else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

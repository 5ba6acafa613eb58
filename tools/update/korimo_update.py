#!/usr/bin/env python3
"""Publishes a VOXA program folder for the online update.

  korimo_update.py keygen --private FILE --public FILE
  korimo_update.py publish --program DIR --key FILE --out DIR [--file-path PATH]
                           [--keep SECTION;KEY ...] [--db-version V] [--ini-version V]

keygen makes an Ed25519 key pair: the private key file (base64 of libsodium's
64-byte secret key, mode 0600, never to be committed) and the public key file
(base64 of the raw 32-byte key) that ships as update-key.pub in the program folder.

publish writes OUT/PATH/KRV_VERSION.ini listing every file of the program folder
with its date, size and SHA-256, signs it into OUT/PATH/KRV_VERSION.ini.sig and
copies the files beside it, keeping their times. Serve OUT and set the program's
[HTTPURL] Url to its address and FilePath to PATH.
"""

import argparse
import base64
import ctypes
import ctypes.util
import hashlib
import os
import shutil
import sqlite3
import sys
import time

# The database and System.ini are compared by version, not by date: they are the
# version file's two fixed entries and are not listed again.
FIXED = {"data/KRVData.db", "System.ini"}
# What an update or a run leaves in the program folder; never published.
LEFTOVERS = {"TmpVersion.ini", "update.sh", "VOXA.bak", "History.ini"}
# Settings whose installed values survive a new System.ini.
DEFAULT_KEEP = [
    "System;DefaultLanguage", "System;AreaProduct", "System;DisplayAgree", "System;StartNum",
    "System;UnitFreedom", "System;DefaultSchemeID", "System;StartPointModulus", "System;StartSelectModulus",
    "System;TESTDATAVISIBLE",
    "HTTPURL;Url", "HTTPURL;FilePath", "HTTPURL;UseProxy", "HTTPURL;ProxyAddress", "HTTPURL;ProxyPort",
    "HTTPURL;UserLogin", "HTTPURL;UserName",
]


def sodium():
    name = ctypes.util.find_library("sodium") or "libsodium.so.23"
    lib = ctypes.CDLL(name)
    if lib.sodium_init() < 0:
        sys.exit("libsodium cannot start")
    return lib


def keygen(args):
    if os.path.exists(args.private):
        sys.exit(f"{args.private} exists; not overwritten")
    lib = sodium()
    pk = ctypes.create_string_buffer(32)
    sk = ctypes.create_string_buffer(64)
    if lib.crypto_sign_keypair(pk, sk) != 0:
        sys.exit("key generation failed")
    fd = os.open(args.private, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600)
    with os.fdopen(fd, "w") as f:
        f.write(base64.b64encode(sk.raw).decode() + "\n")
    with open(args.public, "w") as f:
        f.write(base64.b64encode(pk.raw).decode() + "\n")


def sign(secret_key, data):
    lib = sodium()
    sig = ctypes.create_string_buffer(64)
    siglen = ctypes.c_ulonglong(0)
    if lib.crypto_sign_detached(sig, ctypes.byref(siglen), data, ctypes.c_ulonglong(len(data)), secret_key) != 0:
        sys.exit("signing failed")
    return sig.raw[: siglen.value]


def read_ini_value(path, section, key, default=""):
    current = None
    try:
        with open(path, encoding="utf-8-sig", errors="replace") as f:
            for line in f:
                s = line.strip()
                if s.startswith("[") and s.endswith("]"):
                    current = s[1:-1].strip().lower()
                elif current == section.lower() and "=" in s:
                    k, v = s.split("=", 1)
                    if k.strip().lower() == key.lower():
                        return v.strip()
    except OSError:
        pass
    return default


def database_version(path):
    try:
        con = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
        row = con.execute("select VersionID from DBVersion").fetchone()
        con.close()
        return "" if row is None or row[0] is None else str(row[0])
    except sqlite3.Error:
        return ""


def sha256(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()


def size_text(n):
    return f"{(n + 1023) // 1024} KB"


def listed_files(program):
    out = []
    for root, dirs, files in os.walk(program):
        dirs[:] = sorted(d for d in dirs if not d.startswith("."))
        for name in sorted(files):
            if name.startswith("."):
                continue
            rel = os.path.relpath(os.path.join(root, name), program).replace(os.sep, "/")
            if rel in FIXED or rel in LEFTOVERS or ";" in rel:
                continue
            out.append(rel)
    return out


def publish(args):
    program = os.path.abspath(args.program)
    with open(args.key) as f:
        secret = base64.b64decode(f.read().strip(), validate=True)
    if len(secret) != 64:
        sys.exit(f"{args.key} is not a private key made by keygen")
    file_path = args.file_path.strip("/")
    target = os.path.join(args.out, file_path) if file_path else args.out
    os.makedirs(target, exist_ok=True)

    db = os.path.join(program, "data", "KRVData.db")
    ini = os.path.join(program, "System.ini")
    db_version = args.db_version if args.db_version is not None else database_version(db)
    ini_version = args.ini_version if args.ini_version is not None else read_ini_value(ini, "System", "IniFileVersion")

    lines = ["[FileVersion]", f"DataBaseVersion={db_version}", f"IniFileVersion={ini_version}"]
    if os.path.isfile(db):
        lines.append(f"DataBaseSha256={sha256(db)}")
    if os.path.isfile(ini):
        lines.append(f"IniFileSha256={sha256(ini)}")
    files = listed_files(program)
    lines += ["", "[FileInfo]", f"FileCount={len(files)}"]
    for i, rel in enumerate(files, 1):
        path = os.path.join(program, rel)
        st = os.stat(path)
        date = time.strftime("%Y-%m-%d %H:%M", time.localtime(st.st_mtime))
        lines.append(f"FileName[{i}]={rel.replace('/', chr(92))};{date};{size_text(st.st_size)};{sha256(path)}")
    keep = args.keep if args.keep else DEFAULT_KEEP
    lines += ["", "[VersionInfo]", f"InfoCount={len(keep)}"]
    lines += [f"InfoString[{i}]={k}" for i, k in enumerate(keep, 1)]
    text = ("\r\n".join(lines) + "\r\n").encode("utf-8")

    for rel in files + [r for r in FIXED if os.path.isfile(os.path.join(program, r))]:
        dst = os.path.join(target, rel)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        shutil.copy2(os.path.join(program, rel), dst)
    with open(os.path.join(target, "KRV_VERSION.ini"), "wb") as f:
        f.write(text)
    with open(os.path.join(target, "KRV_VERSION.ini.sig"), "w") as f:
        f.write(base64.b64encode(sign(secret, text)).decode() + "\n")
    print(f"{len(files) + 2} entries published to {target}")


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = p.add_subparsers(dest="command", required=True)
    k = sub.add_parser("keygen")
    k.add_argument("--private", required=True)
    k.add_argument("--public", required=True)
    u = sub.add_parser("publish")
    u.add_argument("--program", required=True)
    u.add_argument("--key", required=True)
    u.add_argument("--out", required=True)
    u.add_argument("--file-path", default="")
    u.add_argument("--keep", action="append", help="SECTION;KEY, repeatable (default: the user's settings)")
    u.add_argument("--db-version")
    u.add_argument("--ini-version")
    args = p.parse_args()
    keygen(args) if args.command == "keygen" else publish(args)


if __name__ == "__main__":
    main()

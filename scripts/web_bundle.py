#!/usr/bin/env python3
"""The browser build's offline files, and its bundle for a static host.

    web_bundle.py BUILD                 sw.js in BUILD, for the files as the build names them
    web_bundle.py BUILD --dist OUT      OUT/ with only the player's files, each but the
                                        entry points named by its content, each beside
                                        its .br and .gz; and stuntline-web-VERSION.zip beside OUT
    --version V                         the game's version (the cache's name starts with it)

The entry points keep their names, since a browser asks for them by name: the page
(index.html), the service worker (sw.js) and the manifest, which the installed app is
known by. Everything else is named by a hash of its content, so that a host may keep it
for ever, and a new version never meets an old file under the same name.
"""
import argparse
import gzip
import hashlib
import json
import pathlib
import re
import shutil
import subprocess
import sys
import zipfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
WORKER_TEMPLATE = ROOT / "platform/web/sw.js"
ENTRY_POINTS = ("index.html", "manifest.webmanifest")
GAME_FILES = ("stuntline.js", "stuntline.wasm", "stuntline.data")
HASH_LENGTH = 10


class BundleError(Exception):
    pass


def digest(data):
    return hashlib.sha256(data).hexdigest()


def icons_of(manifest_text):
    try:
        manifest = json.loads(manifest_text)
    except json.JSONDecodeError as error:
        raise BundleError("manifest.webmanifest is not JSON: %s" % error)
    return [icon["src"] for icon in manifest.get("icons", [])]


def player_files(build):
    """The files a player needs, as the build names them, the page first."""
    missing = [n for n in ENTRY_POINTS + GAME_FILES if not (build / n).is_file()]
    if missing:
        raise BundleError("%s lacks %s (build it with scripts/web.sh)" % (build, ", ".join(missing)))
    icons = icons_of((build / "manifest.webmanifest").read_text())
    missing = [n for n in icons if not (build / n).is_file()]
    if missing:
        raise BundleError("%s lacks the manifest's icons %s" % (build, ", ".join(missing)))
    return list(ENTRY_POINTS) + list(GAME_FILES) + icons


def hashed_name(name, data):
    path = pathlib.PurePosixPath(name)
    return str(path.with_name("%s.%s%s" % (path.stem, digest(data)[:HASH_LENGTH], path.suffix)))


def worker(version, files, hashed=()):
    template = WORKER_TEMPLATE.read_text()
    return (template.replace("@VERSION@", version).replace("@FILES@", json.dumps(files))
            .replace("@HASHED@", json.dumps(sorted(hashed))))


def version_of(base, contents):
    """The game's version and a hash of every file: a rebuild that changes anything is
    a new version to the service worker even when the number stays."""
    whole = hashlib.sha256()
    for name in sorted(contents):
        whole.update(name.encode() + b"\0" + digest(contents[name]).encode())
    return "%s-%s" % (base, whole.hexdigest()[:HASH_LENGTH])


def write_worker(build, version):
    files = player_files(build)
    contents = {n: (build / n).read_bytes() for n in files}
    full = version_of(version, contents)
    (build / "sw.js").write_text(worker(full, files))
    return full


def rename_references(text, names):
    """The page's and the manifest's mentions of the files, under their new names."""
    for old, new in sorted(names.items(), key=lambda item: -len(item[0])):
        text = re.sub(r'(?<=["/])%s(?=")' % re.escape(old), new, text)
    return text


def dist(build, out, version):
    files = player_files(build)
    contents = {n: (build / n).read_bytes() for n in files}
    full = version_of(version, contents)
    names = {n: hashed_name(n, contents[n]) for n in files if n not in ENTRY_POINTS}
    page = contents["index.html"].decode()
    if "/*files*/{}" not in page:
        raise BundleError("index.html has no /*files*/{} for the bundle's names")
    # The map goes in after the renaming, which would rename its keys too.
    page = rename_references(page, names).replace("/*files*/{}", json.dumps(names, sort_keys=True))
    contents["index.html"] = page.encode()
    contents["manifest.webmanifest"] = rename_references(contents["manifest.webmanifest"].decode(), names).encode()

    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)
    served = [names.get(n, n) for n in files]
    contents = {names.get(n, n): data for n, data in contents.items()}
    contents["sw.js"] = worker(full, served, names.values()).encode()
    for name, data in contents.items():
        target = out / name
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(data)
        compress(target)
    archive = out.with_name("stuntline-%s-%s.zip" % (out.name, full))
    for old in out.parent.glob("stuntline-%s-*.zip" % out.name):
        old.unlink()
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as zipped:
        for path in sorted(out.rglob("*")):
            if path.is_file():
                zipped.write(path, path.relative_to(out))
    return full, archive


def compress(path):
    data = path.read_bytes()
    # mtime 0: the same file gives the same bytes.
    path.with_name(path.name + ".gz").write_bytes(gzip.compress(data, 9, mtime=0))
    try:
        subprocess.run(["brotli", "--quality=11", "--force", "--output=" + str(path) + ".br", str(path)],
                       check=True)
    except FileNotFoundError:
        raise BundleError("brotli is not installed (apt-get install brotli)")


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", type=pathlib.Path)
    parser.add_argument("--dist", type=pathlib.Path)
    parser.add_argument("--version", default="0")
    args = parser.parse_args(argv)
    try:
        if args.dist:
            full, archive = dist(args.build, args.dist, args.version)
            print("web bundle %s: %s, %s" % (full, args.dist, archive))
        else:
            print("offline version %s: %s" % (write_worker(args.build, args.version), args.build / "sw.js"))
    except (BundleError, OSError, subprocess.CalledProcessError) as error:
        print("web_bundle: %s" % error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

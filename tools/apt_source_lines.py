"""deb-src entries for the archives this machine already uses.

`apt-get source` needs source lines. Rather than name an archive of our own, every
enabled `deb` entry of the machine's sources (one-line `.list` files and deb822
`.sources` files) is mirrored as a `deb-src` entry with the same address, suites,
components and key, as long as the archive's cached Release file says it carries
source indexes for them. Entries that already have source lines are left out.

    python3 apt_source_lines.py [--lists DIR] FILE...   # deb822 text on stdout
"""
import argparse
import pathlib
import re
import sys

# Fields of a binary entry that a source entry must not carry.
BINARY_ONLY = {"types", "architectures", "enabled"}


class Entry:
    """One archive: an address, its suites and components, and the fields kept verbatim
    (the key above all), as deb822 lines."""

    def __init__(self, types, uris, suites, components, extra):
        self.types, self.uris, self.suites, self.components = types, uris, suites, components
        self.extra = extra  # [(Field, value on its line, [continuation lines])]

    def pairs(self):
        return [(uri, suite) for uri in self.uris for suite in self.suites]


def parse_deb822(text):
    entries = []
    for stanza in re.split(r"\n\s*\n", text):
        fields, order = {}, []
        for line in stanza.splitlines():
            if line.startswith("#") or not line.strip():
                continue
            if line[0] in " \t" and order:
                fields[order[-1]][2].append(line)
                continue
            name, sep, value = line.partition(":")
            if not sep:
                raise ValueError("not a deb822 field: %r" % line)
            order.append(name.strip().lower())
            fields[order[-1]] = (name.strip(), value.strip(), [])
        if not fields:
            continue
        if fields.get("enabled", ("", "yes", []))[1].lower() == "no":
            continue

        def words(key):
            _, first, rest = fields.get(key, ("", "", []))
            return " ".join([first] + rest).split()

        extra = [fields[k] for k in order if k not in BINARY_ONLY | {"uris", "suites", "components"}]
        entries.append(Entry(words("types"), words("uris"), words("suites"), words("components"), extra))
    return entries


# The one-line form's options, as the deb822 fields they stand for.
OPTION_FIELDS = {"signed-by": "Signed-By", "trusted": "Trusted", "check-valid-until": "Check-Valid-Until"}


def parse_one_line(text):
    entries = []
    for line in text.splitlines():
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        match = re.match(r"^(deb|deb-src)\s+(?:\[([^\]]*)\]\s+)?(\S+)\s+(\S+)\s*(.*)$", line)
        if not match:
            raise ValueError("not a sources line: %r" % line)
        kind, options, uri, suite, components = match.groups()
        extra = []
        for option in (options or "").split():
            key, _, value = option.partition("=")
            if key.lower() in OPTION_FIELDS:
                extra.append((OPTION_FIELDS[key.lower()], value.replace(",", " "), []))
        entries.append(Entry([kind], [uri], [suite], components.split(), extra))
    return entries


def parse(path):
    text = pathlib.Path(path).read_text()
    return parse_deb822(text) if str(path).endswith(".sources") else parse_one_line(text)


def release_file(lists, uri, suite):
    """The cached Release of an archive suite, named the way apt names its lists."""
    base = re.sub(r"^[a-z+]+://", "", uri).rstrip("/")
    location = base + "/" + (suite.rstrip("/") if suite.endswith("/") else "dists/" + suite)
    stem = location.replace("/", "_").strip("_")
    for name in ("InRelease", "Release"):
        candidate = pathlib.Path(lists) / (stem + "_" + name)
        if candidate.is_file():
            return candidate.read_text(errors="replace")
    return None


def carries_sources(lists, uri, suite, components):
    release = release_file(lists, uri, suite)
    if release is None:
        return False
    if not components:  # a flat archive
        return re.search(r"\sSources(\.\w+)?$", release, re.M) is not None
    return all(re.search(r"\s%s/source/Sources(\.\w+)?$" % re.escape(c), release, re.M) for c in components)


def source_entries(entries, lists):
    have_sources = {pair for e in entries if "deb-src" in e.types for pair in e.pairs()}
    out = []
    for entry in entries:
        if "deb" not in entry.types:
            continue
        uris = [u for u in entry.uris
                if any((u, s) not in have_sources and carries_sources(lists, u, s, entry.components)
                       for s in entry.suites)]
        suites = [s for s in entry.suites
                  if any((u, s) not in have_sources and carries_sources(lists, u, s, entry.components)
                         for u in uris)]
        if uris and suites:
            out.append(Entry(["deb-src"], uris, suites, entry.components, entry.extra))
    return out


def deb822(entries):
    stanzas = []
    for entry in entries:
        lines = ["Types: deb-src", "URIs: " + " ".join(entry.uris), "Suites: " + " ".join(entry.suites)]
        if entry.components:
            lines.append("Components: " + " ".join(entry.components))
        for name, first, rest in entry.extra:
            lines.append(("%s: %s" % (name, first)).rstrip())
            lines.extend(rest)
        stanzas.append("\n".join(lines) + "\n")
    return "\n".join(stanzas)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--lists", default="/var/lib/apt/lists", help="apt's cached indexes")
    parser.add_argument("files", nargs="+", help="sources files (.list or .sources)")
    args = parser.parse_args(argv)
    entries = []
    for path in args.files:
        try:
            entries += parse(path)
        except (OSError, ValueError) as error:
            print("apt_source_lines: %s: %s" % (path, error), file=sys.stderr)
            return 1
    sys.stdout.write(deb822(source_entries(entries, args.lists)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

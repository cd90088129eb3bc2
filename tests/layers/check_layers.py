#!/usr/bin/env python3
"""The layers of the program and the includes between its folders.

Usage: check_layers.py SOURCE_DIR BUILD_DIR

Checks the sources against the order of the layers in cmake/layers.txt, the
one place it is written: a folder includes its own headers and those of the
layers it reaches through its links, never one above or beside it;
the include graph between the folders has no cycle; only the platform layer
and the command line include curses or POSIX headers. Then it proves that the
build enforces the order: for every library it runs the library's own compile
command (from BUILD_DIR/compile_commands.json) on a file that includes a
header of each folder. An include of a folder below must compile, one of a
folder above or beside must fail as a header that is not there. Last, that
the program's executable holds nothing of the tests' headless platform nor
of the C++ stream library and its locales, and the README's picture of the layers draws each folder once, above those it links.

Prints what is wrong and exits with 1, or exits with 0.
"""

import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile


# {folder: the folders below it that it reaches through its links}; "main" is
# src/main.cpp, the process entry on top of the command line.
REACH = {}


def read_layers(path):
    """[(library, folder, [linked libraries])] of the layer file, lowest first."""
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            words = line.split("#")[0].split()
            if words:
                rows.append((words[0], words[1], words[2:]))
    return rows


def folder_links(rows, problems):
    """{folder: folders it reaches through its links}, the folder itself not counted."""
    folder_of = {}
    direct = {}
    for library, folder, links in rows:
        for link in links:
            if link not in folder_of:
                problems.append(f"layers.txt: {library} links {link}, which is no row above it")
        folder_of[library] = folder
        direct.setdefault(folder, set()).update(folder_of[link] for link in links if link in folder_of)
    reach = {}
    for folder in direct:
        seen = set()
        todo = [f for f in direct[folder] if f != folder]
        while todo:
            f = todo.pop()
            if f not in seen:
                seen.add(f)
                todo.extend(direct.get(f, set()) - {folder})
        reach[folder] = seen
    return reach


# Where the program meets the system: the terminal, the files, the process.
SYSTEM_HEADER = re.compile(
    r"^(curses|ncurses|ncursesw/.*|term|termios|unistd|fcntl|poll|signal|dirent|pwd|"
    r"spawn|getopt|sys/.*)\.h$")
SYSTEM_HEADER_FOLDERS = {"platform", "cli", "main"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def may_include(folder, other):
    return other == folder or other in REACH[folder]


def check_order_itself(problems):
    if REACH.get("platform") != set() or any("platform" not in REACH[f] for f in REACH if f != "platform"):
        problems.append("the platform must be the lowest layer, alone, below all others")
    above_shell = {f for f in REACH if "shell" in REACH[f]}
    if above_shell != {"cli", "main"}:
        problems.append(f"above the shell may only be the command line, not {sorted(above_shell)}")


def check_picture(readme, problems):
    """The README's picture of the layers draws each folder once, above the
    layers it links, or beside one on its row to the right (the PDF renderer)."""
    with open(readme, encoding="utf-8") as f:
        text = f.read()
    m = re.search(r"^## Layout\n.*?^```\n(.*?)^```", text, re.S | re.M)
    if not m:
        problems.append(f"{readme}: no picture of the layers in its Layout section")
        return
    lines = m.group(1).splitlines()
    where = {}
    for folder in REACH:
        name = "main.cpp" if folder == "main" else folder
        found = [(row, hit.start()) for row, line in enumerate(lines)
                 for hit in re.finditer(rf"(?<![\w.]){re.escape(name)}(?![\w.])", line)]
        if len(found) != 1:
            problems.append(f"the README's picture draws {name} {len(found)} times, not once")
        else:
            where[folder] = found[0]
    for folder, below in sorted(REACH.items()):
        for other in sorted(below):
            if folder in where and other in where:
                (row, col), (orow, ocol) = where[folder], where[other]
                if not (row < orow or (row == orow and col > ocol)):
                    problems.append(f"the README's picture does not draw {folder} above "
                                    f"{other}, a layer it links")


def source_folders(src):
    return sorted(d for d in os.listdir(src) if os.path.isdir(os.path.join(src, d)))


def source_files(src):
    """(folder, path) of every source file; src/main.cpp is folder "main"."""
    yield "main", os.path.join(src, "main.cpp")
    for folder in source_folders(src):
        for where, rooms, names in sorted(os.walk(os.path.join(src, folder))):
            rooms.sort()
            for name in sorted(names):
                if name.endswith((".h", ".cpp")):
                    yield folder, os.path.join(where, name)


def scan_includes(src, problems):
    """The include graph between the folders, as {folder: {folder: first file}}."""
    folders = set(source_folders(src))
    unknown = folders - set(REACH)
    if unknown:
        problems.append(f"folders without a layer: {sorted(unknown)}")
    graph = {}
    for folder, path in source_files(src):
        shown = os.path.relpath(path, os.path.dirname(src))
        with open(path, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                kind, name = m.groups()
                where = f"{shown}:{number}"
                if kind == "<":
                    if SYSTEM_HEADER.match(name) and folder not in SYSTEM_HEADER_FOLDERS:
                        problems.append(f"{where}: <{name}> belongs in the platform layer")
                    continue
                if name.startswith((".", "/")):
                    problems.append(f'{where}: "{name}" goes round the include roots')
                    continue
                other = name.split("/")[0] if "/" in name else None
                if other not in folders or other == folder or folder not in REACH:
                    continue
                graph.setdefault(folder, {}).setdefault(other, where)
                if other in REACH and not may_include(folder, other):
                    problems.append(f'{where}: {folder} includes "{name}", a layer above or beside it')
    return graph


def find_cycle(graph):
    """One cycle of the graph as a list of folders, or None."""
    state = {}
    path = []

    def visit(node):
        state[node] = "open"
        path.append(node)
        for nxt in sorted(graph.get(node, {})):
            if state.get(nxt) == "open":
                return path[path.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        path.pop()
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def library_commands(src, build, problems):
    """{library: (folder, command, directory)}: one compile command per library."""
    path = os.path.join(build, "compile_commands.json")
    if not os.path.exists(path):
        problems.append(f"{path} is missing: the build writes it (CMAKE_EXPORT_COMPILE_COMMANDS)")
        return {}
    libraries = {}
    for entry in json.load(open(path, encoding="utf-8")):
        source = os.path.realpath(entry["file"])
        rel = os.path.relpath(source, os.path.realpath(src))
        if rel.startswith(".."):
            continue
        folder = "main" if rel == "main.cpp" else rel.split(os.sep)[0]
        args = entry.get("arguments") or shlex.split(entry["command"])
        target = re.search(r"CMakeFiles/([^/]+)\.dir/", " ".join(args))
        if target and target.group(1) not in libraries:
            libraries[target.group(1)] = (folder, args, entry["directory"])
    return libraries


def include_roots(args):
    roots = []
    for i, a in enumerate(args):
        if a == "-I" and i + 1 < len(args):
            roots.append(args[i + 1])
        elif a.startswith("-I"):
            roots.append(a[2:])
    return roots


def preprocess_command(args, probe):
    """The compile command turned into preprocessing probe alone."""
    out = [args[0]]
    skip = False
    for i, a in enumerate(args[1:], 1):
        if skip:
            skip = False
            continue
        if a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if a in ("-c", "-MD", "-MMD") or (i == len(args) - 1 and not a.startswith("-")):
            continue
        out.append(a)
    return out + ["-E", "-o", os.devnull, probe]


def check_build(src, build, problems):
    libraries = library_commands(src, build, problems)
    if not libraries:
        problems.append("no library of src/ in the compile commands")
        return
    folders = [f for f in source_folders(src) if f in REACH]
    header = {}
    for f in folders:
        names = sorted(n for n in os.listdir(os.path.join(src, f)) if n.endswith(".h"))
        if names:
            header[f] = f"{f}/{names[0]}"
    src_real = os.path.realpath(src)
    with tempfile.TemporaryDirectory() as tmp:
        probes = {}
        for f, name in header.items():
            probes[f] = os.path.join(tmp, f"includes_{f}.cpp")
            with open(probes[f], "w", encoding="utf-8") as out:
                out.write(f'#include "{name}"\n')
        jobs = []
        for library, (folder, args, directory) in sorted(libraries.items()):
            if folder not in REACH:
                continue
            seen = set()
            for root in include_roots(args):
                root = os.path.normpath(os.path.join(directory, root))
                for f in folders:
                    entry = os.path.join(root, f)
                    if os.path.isdir(entry) and os.path.realpath(entry) == os.path.join(src_real, f):
                        seen.add(f)
            for f in sorted(seen):
                if not may_include(folder, f):
                    problems.append(f"{library} ({folder}) sees the headers of {f}, a layer above or beside it")
            for f in folders:
                if f in header and f != folder:
                    jobs.append((library, folder, f, f in seen, directory,
                                 preprocess_command(args, probes[f])))

        def run(job):
            library, folder, other, seen_, directory, command = job
            done = subprocess.run(command, cwd=directory, capture_output=True, text=True)
            return job, done

        with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
            for (library, folder, other, seen_, _, command), done in pool.map(run, jobs):
                name = header[other]
                if seen_ and done.returncode != 0:
                    problems.append(f'{library} ({folder}): "{name}" of a layer below does not '
                                    f"compile:\n{done.stderr.strip()}")
                elif not seen_ and done.returncode == 0:
                    problems.append(f'{library} ({folder}): "{name}" compiles, though {other} is '
                                    "no layer below it")
                elif not seen_ and name not in done.stderr:
                    problems.append(f'{library} ({folder}): "{name}" fails for another reason '
                                    f"than a header it cannot see:\n{done.stderr.strip()}")
        print(f"{len(jobs)} includes tried with the compile commands of {len(libraries)} libraries")


def check_program_image(build, problems):
    """Neither the headless platform of the tests nor the stream library is part of the program."""
    program = os.path.join(build, "tarumbello")
    if not os.path.exists(program):
        problems.append(f"{program} is missing: build it first")
        return
    with open(program, "rb") as f:
        image = f.read()
    if b"HeadlessPlatform" in image:
        problems.append(f"{program} holds the headless platform of the tests")
    # Any stream (<iostream>, <fstream>, <sstream>) or <regex> brings the
    # names of std::ios_base or std::locale along, in its type information
    # and symbols; their locale code costs the start hundreds of kB of
    # resident memory. The program writes through cli/output.h and reads
    # with plain system calls instead.
    for mangled, what in ((b"St8ios_base", "std::ios_base"), (b"St6locale", "std::locale")):
        if mangled in image:
            problems.append(f"{program} holds {what}: the C++ stream library or its locales "
                            "came in (docs/PERFORMANCE.md, Peak memory)")


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    src = os.path.join(sys.argv[1], "src")
    build = sys.argv[2]
    problems = []
    REACH.update(folder_links(read_layers(os.path.join(sys.argv[1], "cmake", "layers.txt")), problems))
    check_order_itself(problems)
    check_picture(os.path.join(sys.argv[1], "README.md"), problems)
    graph = scan_includes(src, problems)
    cycle = find_cycle(graph)
    if cycle:
        steps = " -> ".join(cycle)
        first = graph[cycle[0]][cycle[1]]
        problems.append(f"the folders include each other in a cycle: {steps} (first: {first})")
    check_build(src, build, problems)
    check_program_image(build, problems)
    for p in problems:
        print(p)
    if problems:
        return 1
    edges = sum(len(v) for v in graph.values())
    print(f"{edges} includes between {len(graph)} folders, all downwards, no cycle")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""tesvarov-extract.exe with file names beyond ASCII, under Wine.

Usage: check_names.py TESVAROV_EXTRACT FIXTURE_DIR SCRATCH_DIR --wine PREFIX

One table of cases, run in code page 1252 (locale C.UTF-8) and in code page
936 (zh_CN.UTF-8): Wine takes each process's ANSI code page from its locale,
also while one wineserver serves the prefix. Each case copies fixtures under
its names into a folder of its own and runs the single-file form, --list
--json or --all there. It checks that

- the right file was read: what it wrote equals, byte for byte, what the
  same content gives under its ASCII fixture name, and a listing equals the
  fixture's listing;
- the right folders were written: the case's folder holds exactly the files
  and folders it laid out plus the expected output, nothing else anywhere;
- the names printed are the true ones: stdout is UTF-8, "wrote" lines name
  the target with Windows' separators, JSON's "source" is the name as given;
- and the run exits 0.
"""
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
from dataclasses import dataclass, field
from pathlib import Path

CODE_PAGES = {"cp1252": "C.UTF-8", "cp936": "zh_CN.UTF-8"}
# Five folders of 50 characters: any absolute path into them is over 260.
LONG = "/".join(letter * 50 for letter in "vwxyz")


@dataclass(frozen=True)
class Absolute:
    """A path in the case's folder, given as Z:\\...; with a "\\\\?\\"
    prefix when `verbatim`."""
    path: str
    verbatim: bool = False


def spelled(argument, case_folder):
    """The command-line text for an argument: Absolute paths in Windows'
    form, anything else as written."""
    if isinstance(argument, Absolute):
        text = "Z:" + str(case_folder / argument.path).replace("/", "\\")
        return "\\\\?\\" + text if argument.verbatim else text
    return argument


def printed(path):
    """A path as the program shows it: as given, with Windows' separators."""
    return path.replace("/", "\\")


@dataclass
class Case:
    label: str
    files: dict            # path in the case's folder -> fixture copied there
    arguments: list
    cwd: str = ""          # the current folder, in the case's folder
    folders: list = field(default_factory=list)  # made empty beforehand
    # The single-file form: (index of TARGET in arguments, its path, fixture).
    writes: tuple = None
    # --list --json: (index of SOURCE in arguments, fixture).
    lists: tuple = None
    # --all: (index of DIR in arguments, DIR's path, [(output base below DIR,
    # fixture, shown source name with {N} for argument N as spelled)]).
    batch: tuple = None


def single_and_listing(label, source, fixture, target, how=lambda path: path, also=None):
    """The single-file form and --list --json of one source."""
    files = {source: fixture, **(also or {})}
    folders = [str(Path(target).parent)] if "/" in target else []
    return [
        Case(f"{label}, single file", files, [how(source), how(target)], folders=folders,
             writes=(1, target, fixture)),
        Case(f"{label}, --list --json", files, ["--list", "--json", how(source)], lists=(2, fixture)),
    ]


WALKED = {  # a folder of such names, walked by --all; an ASCII name in it too
    "测试文件夹/plain.ico": "ico/mono.ico",
    "测试文件夹/图标.dll": "module/three-groups-x64.dll",
    "测试文件夹/Café.ico": "ico/rgba32.ico",
    "测试文件夹/アイコン/😀.ico": "ico/modern-im.ico",
    "测试文件夹/Łódź.dll": "module/one-group-x64.dll",
    "测试文件夹/Lódz.dll": "module/three-groups-x86.dll",
}


def walked_outputs(shown_folder):
    """What --all writes of WALKED's folder: (base below DIR, fixture, the
    source's shown name)."""
    outputs = []
    for path, fixture in WALKED.items():
        below = path.split("/", 1)[1]
        outputs.append(("测试文件夹/" + below.rsplit(".", 1)[0], fixture,
                        shown_folder + "\\" + printed(below)))
    return outputs


CASES = [
    *single_and_listing("Chinese", "图标.dll", "module/three-groups-x64.dll", "图标.ico"),
    *single_and_listing("Japanese", "アイコン.dll", "module/one-group-x64.dll", "アイコン.ico"),
    *single_and_listing("accented Latin", "Café.ico", "ico/rgba32.ico", "Café copy.ico"),
    # A target typed with "/" is shown with "\\".
    *single_and_listing("Polish", "Zażółć gęślą jaźń.ico", "ico/palette4.ico", "Gęś/Gęś.ico"),
    *single_and_listing("emoji", "😀.ico", "ico/modern-im.ico", "😀 copy.ico"),
    *single_and_listing("non-ASCII folders", "测试文件夹/Café/图标.dll", "module/library.icl",
                        "Café/测试文件夹/アイコン.ico", how=Absolute),
    # Code page 1252's best fit turns Łódź into Lódz, the other file here.
    *single_and_listing("look-alike pair", "Łódź.dll", "module/one-group-x64.dll", "Łódź.ico",
                        also={"Lódz.dll": "module/three-groups-x86.dll"}),
    *single_and_listing("long path", LONG + "/icon.ico", "ico/palette8.ico", LONG + "/copy.ico",
                        how=Absolute),
    *single_and_listing("long path with \\\\?\\", LONG + "/icon.ico", "ico/palette8.ico",
                        LONG + "/copy.ico", how=lambda path: Absolute(path, verbatim=True)),
    Case("--all of a non-ASCII folder into a non-ASCII folder", WALKED,
         ["--all", Absolute("测试文件夹"), Absolute("出力 Café")], folders=["出力 Café"],
         batch=(2, "出力 Café", walked_outputs("{1}"))),
    Case("--all of . in a non-ASCII current folder", WALKED, ["--all", ".", "..\\out"],
         cwd="测试文件夹", folders=["out"], batch=(2, "out", walked_outputs("."))),
    Case("--all of non-ASCII files into a folder beside", {
        "t/plain.dll": "module/three-groups-x64.dll", "t/图标.dll": "module/library.icl",
        "t/😀.ico": "ico/modern-im.ico", "t/Zażółć gęślą jaźń.ico": "ico/palette4.ico"},
        ["--all", "plain.dll", "图标.dll", "😀.ico", "Zażółć gęślą jaźń.ico", "../Café_out"],
        cwd="t", folders=["Café_out"], batch=(5, "Café_out", [
            ("plain", "module/three-groups-x64.dll", "plain.dll"),
            ("图标", "module/library.icl", "图标.dll"),
            ("😀", "ico/modern-im.ico", "😀.ico"),
            ("Zażółć gęślą jaźń", "ico/palette4.ico", "Zażółć gęślą jaźń.ico")])),
    # Windows takes Ébène and ébène for one name: the second keeps its whole name.
    Case("--all of two names that differ in the case of a non-ASCII letter", {
        "a/Ébène.ico": "ico/rgba32.ico", "b/ébène.ico": "ico/palette4.ico"},
        ["--all", "a/Ébène.ico", "b/ébène.ico", "out"], folders=["out"], batch=(3, "out", [
            ("Ébène", "ico/rgba32.ico", "a\\Ébène.ico"),
            ("ébène.ico", "ico/palette4.ico", "b\\ébène.ico")])),
    *(Case(f"--all of a long path{label}", {
        LONG + "/in/icon.ico": "ico/palette8.ico", LONG + "/in/图标.dll": "module/library.icl"},
        ["--all", Absolute(LONG + "/in", verbatim), Absolute(LONG + "/out", verbatim)],
        folders=[LONG + "/out"], batch=(2, LONG + "/out", [
            ("in/icon", "ico/palette8.ico", "{1}\\icon.ico"),
            ("in/图标", "module/library.icl", "{1}\\图标.dll")]))
      for label, verbatim in (("", False), (" with \\\\?\\", True))),
]


def run(command, locale, cwd):
    """(exit status, stdout, stderr) as bytes. Output goes through files:
    processes Wine starts beside the program would hold a pipe open."""
    environment = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    environment.update(LANG=locale, LC_ALL=locale)
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        status = subprocess.run(command, stdout=out, stderr=err, env=environment, cwd=cwd,
                                timeout=120).returncode
        out.seek(0)
        err.seek(0)
        return status, out.read(), err.read()


def text(raw, what, problems):
    """Output as text, or a problem when it is not UTF-8."""
    try:
        return raw.decode("utf-8").replace("\r\n", "\n")
    except UnicodeDecodeError:
        problems.append(f"{what} is not UTF-8: {raw!r}")
        return raw.decode("utf-8", errors="replace").replace("\r\n", "\n")


def plural(count, word):
    return f"{count} {word}" if count == 1 else f"{count} {word}s"


def tree(folder):
    """Every file and folder below `folder`, as paths relative to it."""
    return {str(path.relative_to(folder)) for path in folder.rglob("*")}


def with_parents(paths):
    whole = set()
    for path in paths:
        path = Path(path)
        whole.add(str(path))
        whole.update(str(parent) for parent in path.parents if str(parent) != ".")
    return whole


class References:
    """What each fixture gives under its own ASCII name: each group's .ico
    bytes, "group G of N" and the count of images, and its JSON listing."""

    def __init__(self, runner, fixtures, folder, locale):
        self.groups, self.listings = {}, {}
        used = sorted({f for case in CASES for f in case.files.values()})
        shutil.rmtree(folder, ignore_errors=True)
        folder.mkdir(parents=True)
        windows = {f: "Z:" + str(fixtures / f).replace("/", "\\") for f in used}
        status, out, err = run(runner + ["--all", *windows.values(),
                                         "Z:" + str(folder).replace("/", "\\")], locale, folder)
        if status != 0:
            raise RuntimeError(f"--all over the fixtures: exit {status}, {err!r}")
        stems = {Path(f).stem: f for f in used}
        for line in out.decode().splitlines():
            found = re.match(r"wrote .*[\\/]([^\\/]+)-(\d+)\.ico: group (\d+) of (\d+) from .*, "
                             r"(\d+ images?)\r?$", line)
            if not found:
                raise RuntimeError(f"--all over the fixtures printed {line!r}")
            stem, group, count, images = found[1], int(found[2]), int(found[4]), found[5]
            bytes_ = (folder / f"{stem}-{group}.ico").read_bytes()
            self.groups.setdefault(stems[stem], {})[group] = (bytes_, count, images)
        for fixture in used:
            counts = {count for _, count, _ in self.groups.get(fixture, {}).values()}
            if counts != {len(self.groups.get(fixture, {}))}:
                raise RuntimeError(f"--all over the fixtures missed groups of {fixture}")
            status, out, err = run(runner + ["--list", "--json", windows[fixture]], locale, folder)
            if status != 0:
                raise RuntimeError(f"--list --json {fixture}: exit {status}, {out[:200]!r} {err!r}")
            listing = json.loads(out)
            del listing["source"]
            self.listings[fixture] = listing


def check_case(case, runner, fixtures, root, locale, references):
    """The problems of one case."""
    folder = root / re.sub(r"[^A-Za-z0-9]+", "-", case.label).strip("-")
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    for path, fixture in case.files.items():
        (folder / path).parent.mkdir(parents=True, exist_ok=True)
        shutil.copy(fixtures / fixture, folder / path)
    for path in case.folders:
        (folder / path).mkdir(parents=True, exist_ok=True)
    laid = tree(folder)
    arguments = [spelled(a, folder) for a in case.arguments]
    problems = []
    long_paths = [a for a in arguments if "\\" + LONG[:50] in a and len(a) <= 260]
    if long_paths:
        problems.append(f"the long path is only {len(long_paths[0])} characters")
    status, raw_out, raw_err = run(runner + arguments, locale, folder / case.cwd)
    out, err = text(raw_out, "stdout", problems), text(raw_err, "stderr", problems)
    if status != 0:
        problems.append(f"exit {status}, wanted 0")
    if err and not case.batch:
        problems.append(f"stderr {err!r}, wanted nothing")
    written = {}  # path in the case's folder -> the bytes it must hold
    if case.writes:
        index, target, fixture = case.writes
        content, count, images = references.groups[fixture][1]
        written[target] = content
        wanted = f"wrote {printed(arguments[index])}: group 1 of {count}, {images}\n"
        if out != wanted:
            problems.append(f"stdout {out!r}, wanted {wanted!r}")
    if case.lists:
        index, fixture = case.lists
        wanted = {"source": printed(arguments[index]), **references.listings[fixture]}
        try:
            listing = json.loads(out)
        except ValueError as error:
            listing = f"no JSON ({error}): {out!r}"
        if listing != wanted:
            problems.append(f"listed {listing!r}, wanted {wanted!r}")
    if case.batch:
        index, target, outputs = case.batch
        lines, groups = [], 0
        for base, fixture, shown in outputs:
            for group, (content, count, images) in references.groups[fixture].items():
                written[f"{target}/{base}-{group}.ico"] = content
                name = printed(f"{arguments[index]}/{base}-{group}.ico")
                lines.append(f"wrote {name}: group {group} of {count} from "
                             f"{printed(shown.format(*arguments))}, {images}")
                groups += 1
        if sorted(out.splitlines()) != sorted(lines):
            problems.append(f"stdout {out!r}, wanted these lines in any order: {lines!r}")
        summary = (f"tesvarov-extract: read {plural(len(outputs), 'file')}, "
                   f"wrote {plural(groups, 'icon group')}\n")
        if err != summary:
            problems.append(f"stderr {err!r}, wanted {summary!r}")
    left, expected = tree(folder), laid | with_parents(written)
    if left != expected:
        problems.append(f"unexpected in the folder: {sorted(left - expected)}; "
                        f"missing: {sorted(expected - left)}")
    for path, content in written.items():
        if (folder / path).is_file() and (folder / path).read_bytes() != content:
            problems.append(f"{path} is not what the fixture gives")
    return [shortened(problem, spelled(Absolute(""), folder)) for problem in problems]


def shortened(problem, case_folder):
    """A problem with the case's folder and the long path named, also where
    they are quoted with doubled backslashes."""
    for path, name in ((case_folder, "CASE"), (LONG.replace("/", "\\"), "LONG"), (LONG, "LONG")):
        problem = problem.replace(path.replace("\\", "\\\\"), name).replace(path, name)
    return problem


def keep_wineserver(runner, locale):
    """One wineserver for the prefix through the runs instead of one per run;
    it ends by itself a few seconds after the last."""
    run(runner + ["--version"], locale, None)  # makes the prefix, of the program's arch
    server = next((s for s in ("/usr/lib/wine/wineserver64", "/usr/lib/wine/wineserver",
                               shutil.which("wineserver")) if s and Path(s).exists()), None)
    if server:
        subprocess.run([server, "-p5"], env=dict(os.environ, WINEPREFIX=runner[1]),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)


def check_code_page(runner, page, locale):
    """The code page really is `page`: cmd writes its echo to a pipe in it."""
    status, out, _ = run(runner[:2] + ["cmd", "/c", "echo", "图é"], locale, None)
    wanted = "图é".encode(page, errors="replace") + b"\r\n"
    if status != 0 or out != wanted:
        return [f"cmd echoes {out!r} in {locale}, wanted {wanted!r} of code page {page} "
                f"(is the locale missing? tools/install-deps makes it)"]
    return []


def main():
    if len(sys.argv) != 6 or sys.argv[4] != "--wine":
        sys.exit(__doc__.split("\n\n")[1])
    extract, fixtures, scratch, prefix = (Path(a).resolve() for a in sys.argv[1:4] + sys.argv[5:])
    runner = [str(Path(__file__).resolve().parents[2] / "tools/wine-run"), str(prefix),
              str(extract)]
    keep_wineserver(runner, CODE_PAGES["cp1252"])
    try:
        references = References(runner, fixtures, scratch / "reference", CODE_PAGES["cp1252"])
    except RuntimeError as error:  # ASCII names fail already: the table would say nothing
        print(f"the fixtures under their own names: {error}")
        return 1
    failures = 0
    for page, locale in CODE_PAGES.items():
        for problem in check_code_page(runner, page, locale):
            print(problem)
            failures += 1
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        runs = {(page, case.label): pool.submit(check_case, case, runner, fixtures,
                                                scratch / page, locale, references)
                for page, locale in CODE_PAGES.items() for case in CASES}
        for (page, label), future in runs.items():
            problems = future.result()
            for problem in problems:
                print(f"{page} {label}: {problem}")
            if not problems:
                print(f"{page} {label}: ok")
            failures += bool(problems)
    print(f"{failures} of {len(runs) + len(CODE_PAGES)} checks failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

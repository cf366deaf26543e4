#!/usr/bin/python3
"""Many readers of one icon file and one module at once, none of them
refused: tesvarov-extract (listings, extractions to .ico and PNG),
tesvarov-thumbnailer, the Python module in processes of its own and in
threads of this one, and a reader of the batch's targets, while a
tesvarov-extract --all batch beside them writes those targets again and
again.

Usage: check_readers_at_once.py TESVAROV_EXTRACT TESVAROV_THUMBNAILER
                                PYTHON_MODULE_DIR FIXTURE_DIR SCRATCH_DIR

Every read must give what the same read gives alone: the same exit status
and listing, the same bytes written. A target the batch replaces is read
whole, old or new, never in part. Exit 1 with each failure when any read
failed or differed.
"""
import concurrent.futures
import hashlib
import json
import os
import shutil
import subprocess
import sys
import threading
from collections import Counter
from pathlib import Path

COMMAND_WORKERS = 4
COMMAND_ROUNDS = 60
THUMBNAILER_WORKERS = 2
THUMBNAILER_ROUNDS = 40
TARGET_READER_ROUNDS = 80
LIBRARY_PROCESSES = 3
LIBRARY_THREADS = 4
LIBRARY_ROUNDS = 40
FEWEST_BATCHES = 3


def library_outcome(tesvarov, path):
    """What the module reads of a file: its kind and each group's name and
    .ico bytes, or the failure."""
    try:
        with tesvarov.open(path) as source:
            groups = [f"{group.name} {hashlib.sha256(group.ico()).hexdigest()}"
                      for group in source.groups]
            return "\n".join([source.kind.name, *groups])
    except tesvarov.Error as failure:
        return f"failed: {failure.status} {failure}"


def library_reads(tesvarov, paths, threads, rounds):
    """Each thread opens every path `rounds` times; the outcomes by path."""
    start = threading.Barrier(threads)

    def reader(_):
        start.wait()
        return [(str(path), library_outcome(tesvarov, path))
                for _ in range(rounds) for path in paths]

    with concurrent.futures.ThreadPoolExecutor(max_workers=threads) as pool:
        return [outcome for outcomes in pool.map(reader, range(threads)) for outcome in outcomes]


def library_process_main(module_dir, threads, rounds, paths):
    """A process of its own reading with the module: its outcomes as JSON."""
    sys.path.insert(0, module_dir)
    import tesvarov  # pylint: disable=import-outside-toplevel
    print(json.dumps(library_reads(tesvarov, [Path(p) for p in paths], int(threads), int(rounds))))


def file_digest(path):
    try:
        return hashlib.sha256(Path(path).read_bytes()).hexdigest()
    except OSError as error:
        return f"unreadable: {error}"


class Load:
    def __init__(self, extract, thumbnailer, module_dir, fixtures, scratch):
        self.extract = extract
        self.thumbnailer = thumbnailer
        self.module_dir = module_dir
        self.work = Path(scratch)
        shutil.rmtree(self.work, ignore_errors=True)
        self.work.mkdir(parents=True)
        self.icon = self.work / "icons.ico"
        self.module = self.work / "library.dll"
        shutil.copyfile(Path(fixtures) / "ico" / "rgba32.ico", self.icon)
        shutil.copyfile(Path(fixtures) / "module" / "three-groups-x64.dll", self.module)
        self.sources = [self.icon, self.module]
        self.batch = self.work / "batch"
        self.batch.mkdir()
        self.expected = {}
        self.lock = threading.Lock()
        self.reads = Counter()
        self.failures = []
        self.failed = Counter()

    # Each read is a label (what was read, and how) and its outcome; the
    # first outcome of a label, taken with nothing else running, is the
    # expected one.
    def run(self, arguments, written=None):
        ran = subprocess.run(arguments, capture_output=True, text=True, check=False)
        outcome = f"exit {ran.returncode}\n{ran.stdout}"
        if written is not None:
            outcome += f"wrote {file_digest(written)}\n"
        if ran.returncode != 0:
            outcome += ran.stderr
        return outcome

    def command(self, source, action, target_folder):
        """One of four reads of a source through tesvarov-extract."""
        if action == 0:
            return self.run([self.extract, "--list", source])
        if action == 1:
            return self.run([self.extract, "--list", "--json", source])
        if action == 2:
            target = target_folder / f"{source.stem}.ico"
            outcome = self.run([self.extract, source, target], target)
            return outcome.replace(str(target), "TARGET")
        target = target_folder / f"{source.stem}.png"
        outcome = self.run([self.extract, source, target, "--size", "32"], target)
        return outcome.replace(str(target), "TARGET")

    def thumbnail(self, source, output):
        return self.run([self.thumbnailer, "-s", "64", source, output], output)

    def batch_run(self):
        """The batch's outcome, its lines sorted: its workers report in the
        order they finish."""
        outcome = self.run([self.extract, "--all", *self.sources, self.batch])
        return "".join(sorted(outcome.splitlines(keepends=True)))

    def record(self, kind, label, outcome):
        with self.lock:
            self.reads[kind] += 1
            if label not in self.expected:
                self.expected[label] = outcome
            elif outcome != self.expected[label]:
                self.failed[kind] += 1
                self.failures.append(f"{kind} {label}:\n  expected {self.expected[label]!r}\n"
                                     f"  got      {outcome!r}")

    def learn_alone(self, tesvarov):
        """Every read once, with nothing else running."""
        scratch = self.work / "alone"
        scratch.mkdir()
        for source in self.sources:
            for action in range(4):
                self.expected[f"{source.name} action {action}"] = \
                    self.command(source, action, scratch)
            self.expected[f"thumbnail {source.name}"] = \
                self.thumbnail(source, scratch / "thumbnail.png")
            self.expected[f"library {source}"] = library_outcome(tesvarov, source)
        self.expected["batch"] = self.batch_run()
        self.targets = sorted(self.batch.glob("*.ico"))
        for target in self.targets:
            self.expected[f"batch target {target.name}"] = \
                self.run([self.extract, "--list", "--json", target])
        for label, outcome in self.expected.items():
            if not outcome.startswith("exit 0\n") and not label.startswith("library"):
                sys.exit(f"{label} fails even alone:\n{outcome}")
        if any(outcome.startswith("failed") for outcome in self.expected.values()):
            sys.exit(f"the module fails even alone: {self.expected}")
        if len(self.targets) != 4:
            sys.exit(f"the batch wrote {self.targets}, not four icon groups")

    def command_worker(self, worker):
        folder = self.work / f"command-{worker}"
        folder.mkdir()
        for round_ in range(COMMAND_ROUNDS):
            source = self.sources[(round_ + worker) % 2]
            action = (round_ // 2 + worker) % 4
            self.record("tesvarov-extract", f"{source.name} action {action}",
                        self.command(source, action, folder))

    def thumbnailer_worker(self, worker):
        output = self.work / f"thumbnail-{worker}.png"
        for round_ in range(THUMBNAILER_ROUNDS):
            source = self.sources[(round_ + worker) % 2]
            self.record("tesvarov-thumbnailer", f"thumbnail {source.name}",
                        self.thumbnail(source, output))

    def target_reader(self):
        for round_ in range(TARGET_READER_ROUNDS):
            target = self.targets[round_ % len(self.targets)]
            self.record("batch target", f"batch target {target.name}",
                        self.run([self.extract, "--list", "--json", target]))

    def library_process(self):
        environment = dict(os.environ, PYTHONPATH=self.module_dir)
        ran = subprocess.run(
            [sys.executable, __file__, "--library-process", self.module_dir,
             str(LIBRARY_THREADS), str(LIBRARY_ROUNDS), *map(str, self.sources)],
            capture_output=True, text=True, env=environment, check=False)
        if ran.returncode != 0:
            self.record("library process", "library process", f"exit {ran.returncode}\n"
                        f"{ran.stderr}")
            return
        for path, outcome in json.loads(ran.stdout):
            self.record("library (processes)", f"library {path}", outcome)

    def library_threads(self, tesvarov):
        for path, outcome in library_reads(tesvarov, self.sources, LIBRARY_THREADS,
                                           LIBRARY_ROUNDS):
            self.record("library (threads)", f"library {path}", outcome)

    def writer(self, readers_done):
        runs = 0
        while runs < FEWEST_BATCHES or not readers_done.is_set():
            self.record("batch", "batch", self.batch_run())
            runs += 1

    def all_at_once(self, tesvarov):
        readers_done = threading.Event()
        with concurrent.futures.ThreadPoolExecutor(max_workers=16) as pool:
            writer = pool.submit(self.writer, readers_done)
            readers = [pool.submit(self.command_worker, w) for w in range(COMMAND_WORKERS)]
            readers += [pool.submit(self.thumbnailer_worker, w)
                        for w in range(THUMBNAILER_WORKERS)]
            readers += [pool.submit(self.target_reader)]
            readers += [pool.submit(self.library_process) for _ in range(LIBRARY_PROCESSES)]
            readers += [pool.submit(self.library_threads, tesvarov)]
            for reader in readers:
                reader.result()
            readers_done.set()
            writer.result()


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--library-process":
        library_process_main(*sys.argv[2:5], sys.argv[5:])
        return 0
    if len(sys.argv) != 6:
        print(__doc__, file=sys.stderr)
        return 2
    load = Load(*sys.argv[1:])
    sys.path.insert(0, load.module_dir)
    import tesvarov  # pylint: disable=import-outside-toplevel
    load.learn_alone(tesvarov)
    load.all_at_once(tesvarov)

    total = sum(load.reads.values())
    # Each batch run reads both sources too.
    print(f"{total} reads at once: " +
          ", ".join(f"{kind} {count}" for kind, count in sorted(load.reads.items())))
    print(f"{len(load.failures)} failed or differed from the same read alone" +
          "".join(f", {kind} {count}" for kind, count in sorted(load.failed.items())))
    for failure in load.failures[:20]:
        print(failure)
    return 1 if load.failures else 0


if __name__ == "__main__":
    sys.exit(main())

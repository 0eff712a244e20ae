#!/usr/bin/env python3
"""Trials of the whole program from outside: kills, preview against run, races.

Driven by trials.sh, which makes the portable copy; one call works in one folder (one file
system). Every entry of the data tree and of the program's folder is recorded before and after
(name bytes, type, size, content hash, link target). Prints one line per failing trial with
what reproduces it and ends with 1 when any trial failed. Standard library only.

  trials.py --prog DIR --work DIR [--files N] [--kills K] [--races R] [--seed S] [--heavy]
            [--kind KIND] [--code CODE] [--mode ordner|baum] [--delay SECONDS]
"""

import argparse
import hashlib
import json
import os
import random
import shutil
import signal
import stat
import subprocess
import sys
import time

# The action codes with their options (the delete codes take no --unterordner).
CODES = [
    ("grossbuchstaben", []),
    ("kleinbuchstaben", []),
    ("leerzeichen", []),
    ("properfunktion", []),
    ("vorsetzen", ["--davor", "x_"]),
    ("anhängen", ["--dahinter", "_z"]),
    ("vorhinter", ["--davor", "A", "--dahinter", "b"]),
    ("löschalles", ["--loeschen", "e"]),
    ("löscheinsvorne", ["--vorne", "1"]),
    ("löscheinshinten", ["--hinten", "2"]),
    ("löschvornhinten", ["--davor", "D", "--hinten", "1"]),
    ("zahlen vorne", ["--startzahl", "1"]),
    ("länge8", ["--kuerzen", "hinten"]),
]
DELETE_CODES = {"löschalles", "löscheinsvorne", "löscheinshinten", "löschvornhinten"}
MODES = ["ordner", "baum"]

# Trials that fail on today's program for faults being mended: off in the quick mode (on with
# --heavy), so that each can be turned on once its fix is in (remove its line here). Each is
# (kind, code or "*", mode or "*"). None at present.
KNOWN_FAULTS: set = set()

# The program's own files that a run or an undo may write, relative to its folder.
PROGRAM_WRITES = {
    b"undo.log", b"undo.neu", b"verlauf", b"ravelin.ini", b"gestartet.ktr", b"leerzeichen.log",
    b"davor.log", "angehängt.log".encode(), "löschen.log".encode(), b"vornhinten.log",
    b"normal.log", b"unterverzeichnis.log", b"zahldavor.log", "länge8.log".encode(),
}

NO_RUN = "keinen Lauf"
NOT_BACK = "nicht zurückbenannt"


# ---------------------------------------------------------------------------------------------
# Snapshots


def snapshot(root, skip_top=frozenset()):
    """{relative path bytes: (type, size, sha256 | link target)} of everything below root."""
    root = os.fsencode(root)
    out = {}

    def walk(folder, rel):
        try:
            names = os.listdir(folder)
        except FileNotFoundError:
            return
        for name in names:
            if not rel and name in skip_top:
                continue
            path = os.path.join(folder, name)
            r = os.path.join(rel, name) if rel else name
            st = os.lstat(path)
            if stat.S_ISLNK(st.st_mode):
                out[r] = ("l", 0, os.readlink(path))
            elif stat.S_ISDIR(st.st_mode):
                out[r] = ("d", 0, b"")
                walk(path, r)
            else:
                with open(path, "rb") as f:
                    data = f.read()
                out[r] = ("f", len(data), hashlib.sha256(data).hexdigest().encode())

    walk(root, b"")
    return out


def differences(before, after, limit=6):
    """A few lines naming what differs between two snapshots."""
    lines = []
    for p in sorted(set(before) | set(after)):
        a, b = before.get(p), after.get(p)
        if a == b:
            continue
        if b is None:
            lines.append("fehlt: %r %s" % (p, a[0]))
        elif a is None:
            lines.append("neu: %r %s" % (p, b[0]))
        else:
            lines.append("anders: %r %s -> %s" % (p, a, b))
        if len(lines) >= limit:
            lines.append("...")
            break
    return "; ".join(lines)


# ---------------------------------------------------------------------------------------------
# The corpus: awkward names, unique contents


PATTERNS = [
    "Datei %d.txt", "DATEI %d.TXT", "datei %d.Txt", "äpfel und birnen %d.jpg", "Straße_%d.Doc",
    "ÜBER %d.TXT", "  zwei  Blanks %d .jpg", "x y z %d", "a.b.c.%d", "%d..txt", "punkt %d.",
    "eee%d.e", "GROSS %d", "MiXeD CaSe %d.Txt", "ß%d", "é è ê %d.txt", "name mit 'quote' %d",
    "_%d_", "%d", "-%d-", "Ab%d", "ein wort %d.mp3", "Öl Öl %d.ÖL", "e%d", "  %d",
    "lang %d " + "n" * 180 + ".txt", "ZAHL%d.jpeg", "dd%d.tar.gz",
]
ONCE = [
    "tab\tname.txt", "zwei\nzeilen.txt", "back\\slash.txt", b"bad\xffbyte.txt", "日本 datei.txt",
    "   ", "...x", "e.txt", "E", "x" * 255, "y" * 254 + "Z", "ab" * 126 + "c", "ä" * 127,
    "Ende mit blank ", "ƒ€‰ Windows.txt",
]


def enc(name):
    return name if isinstance(name, bytes) else name.encode()


class Corpus:
    def __init__(self, root, files, rng):
        self.root = os.fsencode(root)
        self.rng = rng
        self.uid = 0
        self.swap_sub = None
        top = max(files * 2 // 3, 20)
        self.fill(self.root, top, once=True)
        subs = ["Unterordner eins", "ÄRGER ordner", "sub.dir", "Mixed Case Dir", "tausch ordner",
                "UNTER ZWEI"]
        per = max((files - top) // (len(subs) + 2), 5)
        for i, s in enumerate(subs):
            d = os.path.join(self.root, s.encode())
            os.mkdir(d)
            self.fill(d, per)
            if i % 2 == 0:
                inner = os.path.join(d, ("tiefer %d" % i).encode())
                os.mkdir(inner)
                self.fill(inner, per // 2)
        self.swap_sub = b"tausch ordner"
        os.mkdir(os.path.join(self.root, b"leerer ordner"))
        # Links: to files of the folder, to folders, one that leads nowhere.
        files_here = sorted(n for n in os.listdir(self.root)
                            if os.path.isfile(os.path.join(self.root, n)))
        for i, target in enumerate(rng.sample(files_here, min(8, len(files_here)))):
            os.symlink(target, os.path.join(self.root, b"link zu datei %d" % i))
        os.symlink(b"Unterordner eins", os.path.join(self.root, b"Link Ordner eins"))
        os.symlink("ÄRGER ordner".encode(), os.path.join(self.root, b"link ordner zwei"))
        os.symlink(b"gibt es nicht", os.path.join(self.root, b"kaputter link"))

    def content(self):
        self.uid += 1
        return b"inhalt %d\n" % self.uid + os.urandom(self.rng.randrange(0, 200))

    def fill(self, folder, n, once=False):
        names = []
        if once:
            names += [enc(x) for x in ONCE]
        i = 0
        while len(names) < n + (len(ONCE) if once else 0):
            p = PATTERNS[i % len(PATTERNS)]
            names.append(enc(p % (i // len(PATTERNS) + 1)))
            i += 1
        for name in names:
            if len(name) > 255:
                continue
            with open(os.path.join(folder, name), "xb") as f:
                f.write(self.content())


# ---------------------------------------------------------------------------------------------
# The program


class Program:
    def __init__(self, prog, work):
        self.prog = os.path.abspath(prog)
        self.exe = os.path.join(self.prog, "ravelin")
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        self.env["HOME"] = os.path.join(work, "home")
        self.env["LC_ALL"] = "C.UTF-8"
        os.makedirs(self.env["HOME"], exist_ok=True)

    def args(self, code, opts, mode, folder, extra=()):
        a = [self.exe, "--aktion", code] + opts + list(extra)
        if mode == "baum":
            a.append("--unterordner")
        return a + [folder]

    def run(self, argv):
        t = time.monotonic()
        p = subprocess.run(argv, env=self.env, capture_output=True)
        return p.returncode, p.stdout, p.stderr, time.monotonic() - t

    def start(self, argv):
        return subprocess.Popen(argv, env=self.env, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE)

    def undo_all(self):
        """Undoes until there is no run left: [(status, stdout, stderr)] of the real undos,
        or a reason when an undo said something else."""
        done = []
        for _ in range(8):
            s, o, e, _ = self.run([self.exe, "--rueckgaengig"])
            if NO_RUN in e.decode(errors="replace"):
                return done, None
            done.append((s, o, e))
        return done, "nach 8 Rücknahmen noch immer ein Lauf; die letzte endete mit %d: %s" % (
            s, short(o + e))

    def forget(self):
        """Leaves no journal or history behind (after a failed trial)."""
        for name in ("undo.log", "gestartet.ktr"):
            try:
                os.unlink(os.path.join(self.prog, name))
            except FileNotFoundError:
                pass
        shutil.rmtree(os.path.join(self.prog, "verlauf"), ignore_errors=True)

    def snapshot(self):
        return snapshot(self.prog, PROGRAM_WRITES)


def short(b, n=300):
    s = b.decode(errors="backslashreplace").strip().replace("\r", "\\r")
    return s if len(s) <= n else s[:n] + "..."


# ---------------------------------------------------------------------------------------------
# The trials


class Trials:
    def __init__(self, a):
        self.a = a
        self.work = os.path.abspath(a.work)
        self.p = Program(a.prog, self.work)
        self.rng = random.Random(a.seed)
        self.failures = []
        self.count = 0
        self.tolerated = 0
        self.raced = {}
        self.run_time = {}
        self.fs = "%s(%s)" % (os.path.dirname(self.work), fs_type(self.work))
        self.data = os.path.join(self.work, "daten")
        self.base = None
        self.prog_base = self.p.snapshot()
        self.build()

    # --- the tree

    def build(self):
        if os.path.islink(self.data):
            os.unlink(self.data)
        shutil.rmtree(self.data, ignore_errors=True)
        os.mkdir(self.data)
        self.corpus = Corpus(self.data, self.a.files, random.Random(self.a.seed))
        self.base = snapshot(self.data)

    def ensure_base(self):
        if snapshot(self.data) != self.base:
            self.build()

    # --- bookkeeping

    def wanted(self, kind, code, mode):
        a = self.a
        if a.kind and a.kind != kind:
            return False
        if a.code and a.code != code:
            return False
        if a.mode and a.mode != mode:
            return False
        return a.heavy or bool(a.kind) or not known(kind, code, mode)

    def fail(self, kind, code, mode, why, delay=None, seed=None):
        repro = "--files %d --seed %d --kind %s --code '%s' --mode %s" % (
            self.a.files, self.a.seed, kind, code, mode)
        if delay is not None:
            repro += " --delay %.4f" % delay
        if seed is not None:
            repro += " --race-seed %d" % seed
        line = "FAIL %s code=%s mode=%s fs=%s%s: %s\n  reproduce: TMPDIR=%s trials.sh RAVELIN ASSETS %s" % (
            kind, code, mode, self.fs, "" if delay is None else " delay=%.4fs" % delay, why,
            os.path.dirname(self.work), repro)
        print(line, flush=True)
        self.failures.append(line)
        self.p.forget()
        self.build()

    def check_program_folder(self):
        now = self.p.snapshot()
        return None if now == self.prog_base else "Programmordner: " + differences(
            self.prog_base, now)

    def check_undos(self, undos, why_more):
        """None when every undo ended with 0 and listed nothing as not renamed back."""
        if why_more:
            return why_more
        for s, o, e in undos:
            err = e.decode(errors="replace")
            if s != 0 or NOT_BACK in err:
                return "Rücknahme endete mit %d: %s" % (s, short(e))
        return None

    def check_exact(self):
        now = snapshot(self.data)
        if now != self.base:
            return "Baum nicht wie vorher: " + differences(self.base, now)
        return self.check_program_folder()

    # --- preview = run, then the undo

    def preview_and_run(self, code, opts, mode):
        """Preview, run, undo over the base tree; returns the run's time (for the kills)."""
        self.count += 1
        self.ensure_base()
        argv = self.p.args(code, opts, mode, self.data)
        prog_all = snapshot(self.p.prog)
        ps, po, pe, _ = self.p.run(argv[:-1] + ["--vorschau", argv[-1]])
        why = None
        if snapshot(self.data) != self.base:
            why = "die Vorschau änderte den Baum: " + differences(self.base, snapshot(self.data))
        elif snapshot(self.p.prog) != prog_all:
            why = "die Vorschau schrieb in den Programmordner: " + differences(
                prog_all, snapshot(self.p.prog))
        rs, ro, re_, t = self.p.run(argv)
        if why is None and (ps, po) != (rs, ro):
            why = "Vorschau %d, Lauf %d; Ausgabe %s" % (ps, rs, "gleich" if po == ro else
                                                       first_diff(po, ro))
        if why is None and pe != re_:
            why = "Fehlerausgabe der Vorschau und des Laufs verschieden: " + first_diff(pe, re_)
        if why is None and rs not in (0, 1):
            why = "der Lauf endete mit %d: %s" % (rs, short(re_))
        if why is None and rs == 0 and snapshot(self.data) == self.base and po:
            why = "der Lauf meldet Umbenennungen, aber der Baum ist unverändert"
        if why:
            self.fail("preview", code, mode, why)
            return t
        undos, more = self.p.undo_all()
        why = self.check_undos(undos, more) or self.check_exact()
        if why is None and len(undos) != (1 if ro else len(undos)):
            why = "%d Rücknahmen für einen Lauf" % len(undos)
        if why:
            self.fail("run-undo", code, mode, why)
        return t

    # --- kills

    def kill(self, code, opts, mode, delay):
        self.count += 1
        self.ensure_base()
        proc = self.p.start(self.p.args(code, opts, mode, self.data))
        time.sleep(delay)
        try:
            proc.send_signal(signal.SIGKILL)
        except ProcessLookupError:
            pass
        proc.communicate()
        undos, more = self.p.undo_all()
        exact = self.check_exact()
        why = self.check_undos(undos, more)
        if why and exact is None and not more and not self.wanted("kill-not-back", code, mode) \
                and all(s == 0 or s == 1 and NOT_BACK in e.decode(errors="replace")
                        for s, _, e in undos):
            self.tolerated += 1
            why = None
        if why:
            why += " [Baum %s]" % ("exakt" if exact is None else "NICHT exakt: " + exact)
        why = why or exact
        if why:
            self.fail("kill", code, mode, why, delay=delay)

    # --- races

    def race(self, code, opts, mode, seed, swap):
        """Another program makes case twins of the new and old names, deletes files and (with
        swap) swaps a subfolder for a link to a folder outside while the run works."""
        self.count += 1
        self.ensure_base()
        rng = random.Random(seed)
        argv = self.p.args(code, opts, mode, self.data)
        _, po, _, t = self.p.run(argv[:-1] + ["--vorschau", "--null", argv[-1]])
        t = self.run_time.get((code, mode), t)
        f = po.split(b"\0")
        planned = [(f[i], f[i + 1]) for i in range(0, len(f) - 1, 2)]
        planned = [self.full_pair(o, n) for o, n in planned]
        outside = os.path.join(self.work, "draussen")
        shutil.rmtree(outside, ignore_errors=True)
        victim = os.path.join(outside, "opfer")
        trash = os.path.join(outside, "papierkorb")
        aside = os.path.join(outside, "beiseite")
        os.makedirs(victim)
        os.makedirs(trash)
        # The victim holds names of the swapped folder's files: half of them as they are
        # (a run that follows the link renames them), half as the run names them (an undo
        # that follows the link gives them the old names), and more.
        sub = os.path.join(self.data.encode(), self.corpus.swap_sub)
        for k, (o, n) in enumerate(planned):
            if os.path.dirname(o) == sub:
                name = os.path.basename(o if k % 2 else n)
                if not os.path.lexists(os.path.join(victim.encode(), name)):
                    with open(os.path.join(victim.encode(), name), "wb") as fh:
                        fh.write(b"opfer " + name)
        for i in range(5):
            with open(os.path.join(victim, "fremd %d.txt" % i), "wb") as fh:
                fh.write(b"fremd %d" % i)
        victim_before = snapshot(outside, {b"papierkorb", b"beiseite"})
        spec = {
            "root": self.data, "victim": victim, "trash": trash, "aside": aside,
            "sub": os.fsdecode(sub), "planned": [(os.fsdecode(o), os.fsdecode(n))
                                                 for o, n in planned],
            "files": [os.fsdecode(os.path.join(self.data.encode(), p)) for p, e in
                      self.base.items() if e[0] == "f"],
            "duration": max(t * 1.5, 0.05), "seed": seed, "swap": swap,
            "go": os.path.join(outside, "los"), "log": os.path.join(outside, "racer.json"),
        }
        spec_path = os.path.join(self.work, "racer-spec.json")
        with open(spec_path, "w") as fh:
            json.dump(spec, fh)
        racer = subprocess.Popen([sys.executable, os.path.abspath(__file__), "--racer",
                                  spec_path])
        while not os.path.exists(spec["go"] + ".bereit"):
            time.sleep(0.001)
        run = self.p.start(argv)
        open(spec["go"], "w").close()
        ro, re_ = run.communicate()
        ended = time.monotonic()
        racer.wait()
        with open(spec["log"]) as fh:
            log = json.load(fh)
        skip = {b"papierkorb", b"beiseite", b"los", b"racer.json", b"los.bereit"}
        victim_mid = snapshot(outside, skip)
        for what, when in log["times"]:
            if when <= ended:
                self.raced[what] = self.raced.get(what, 0) + 1
        undos, more = self.p.undo_all()
        last = undos[-1][0] if undos else None
        undo_text = b" ".join(e for _, _, e in undos)
        why = None
        if more:
            why = more
        elif run.returncode not in (0, 1):
            why = "der Lauf endete mit %d: %s" % (run.returncode, short(re_))
        elif any(s not in (0, 1) for s, _, _ in undos):
            why = "eine Rücknahme endete mit %s" % [s for s, _, _ in undos]
        # Outside the tree nothing changed, the victim byte for byte.
        victim_after = snapshot(outside, skip)
        if why is None and victim_mid != victim_before:
            why = "der Lauf änderte außerhalb des Baums: " + differences(victim_before,
                                                                         victim_mid)
        if why is None and victim_after != victim_mid:
            why = "die Rücknahme änderte außerhalb des Baums: " + differences(victim_mid,
                                                                              victim_after)
        why = why or self.check_program_folder()
        # The tree as it would be had the racer's swap not happened: the link out taken away,
        # the folder set aside put back.
        now = snapshot(self.data)
        for p in [p for p, e in now.items() if e[0] == "l" and
                  os.path.abspath(os.path.join(self.data.encode(), os.path.dirname(p), e[2]))
                  == os.path.abspath(victim.encode())]:
            del now[p]
        if log.get("swapped") and os.path.isdir(aside):
            rel = os.path.relpath(log["swapped"], self.data).encode()
            # The folder's old name may hold another entry by now (a twin the racer made once
            # the run had renamed the link put there): it is kept, under a name of its own.
            if rel in now:
                now[b"\0" + rel] = now.pop(rel)
            now[rel] = ("d", 0, b"")
            for p, e in snapshot(aside).items():
                now[os.path.join(rel, p)] = e
        elif log.get("swapped") and os.path.isfile(aside):
            # What the racer set aside was a file of its own: a twin it had made under the
            # folder's old name once the run had renamed the folder.
            with open(aside, "rb") as fh:
                data = fh.read()
            now[b"\0aside"] = ("f", len(data), hashlib.sha256(data).hexdigest().encode())
        trash_snap = snapshot(trash)
        # No file lost, none overwritten, none doubled: every content once, the racer's too.
        if why is None:
            have = {}
            for e in list(now.values()) + list(trash_snap.values()):
                if e[0] == "f":
                    have[e[2]] = have.get(e[2], 0) + 1
            want = [e[2] for e in self.base.values() if e[0] == "f"] + [
                hashlib.sha256(bytes.fromhex(c)).hexdigest().encode() for _, c in log["made"]]
            lost = [h for h in want if have.get(h, 0) != 1]
            if lost:
                where = [os.fsdecode(p) for p, e in self.base.items() if e[2] == lost[0]]
                where += ["vom anderen Programm: " + p for p, c in log["made"] if hashlib.sha256(
                    bytes.fromhex(c)).hexdigest().encode() == lost[0]]
                why = "%d Inhalte verloren oder doppelt, %d Mal da: %s" % (
                    len(lost), have.get(lost[0], 0), where)
        # Every file the racer did not take away is back, or the undo said it is not.
        if why is None:
            gone = {e[2] for e in trash_snap.values() if e[0] == "f"}
            not_back = [p for p, e in self.base.items() if (e[0] != "f" or e[2] not in gone)
                        and now.get(p) != e]
            if not_back and (last != 1 or NOT_BACK not in undo_text.decode(errors="replace")):
                why = ("%d Einträge nicht zurück (%r), aber die Rücknahme endete mit %s ohne "
                       "„%s“" % (len(not_back), not_back[0], last, NOT_BACK))
        if why:
            self.fail("race-swap" if swap else "race", code, mode, why, seed=seed)
        else:
            self.p.forget()
            self.build()

    def full_pair(self, old, new):
        """The full paths of a line of the output: the old path below the folder, the new
        name (the tree mode gives the new name alone, in the old one's folder)."""
        o = os.path.join(self.data.encode(), old)
        return o, os.path.join(os.path.dirname(o), new)

    # --- faults after a finished run

    def swap_after_run(self, code, opts, mode):
        """A subfolder (tree mode) or the chosen folder (folder mode) swapped for a link to a
        folder elsewhere after the run; the undo must not rename there."""
        self.count += 1
        self.ensure_base()
        outside = os.path.join(self.work, "draussen")
        shutil.rmtree(outside, ignore_errors=True)
        os.makedirs(outside)
        s, o, e, _ = self.p.run(self.p.args(code, opts, mode, self.data, ["--null"]))
        f = o.split(b"\0")
        target = self.data.encode() if mode == "ordner" else os.path.join(
            self.data.encode(), self.corpus.swap_sub)
        for i in range(0, len(f) - 1, 2):
            if mode == "baum" and f[i] == self.corpus.swap_sub:
                target = os.path.join(self.data.encode(), f[i + 1])  # the name the run gave
        victim = os.path.join(outside.encode(), b"opfer")
        os.makedirs(victim)
        if mode == "baum" and not os.path.isdir(target):
            self.p.forget()
            self.build()
            return
        for i in range(0, len(f) - 1, 2):
            full = self.full_pair(f[i], f[i + 1])[1]
            if os.path.dirname(full) == target and not os.path.lexists(
                    os.path.join(victim, os.path.basename(full))):
                with open(os.path.join(victim, os.path.basename(full)), "wb") as fh:
                    fh.write(b"opfer")
        before = snapshot(victim)
        os.rename(target, os.path.join(outside.encode(), b"beiseite"))
        os.symlink(victim, target)
        undos, more = self.p.undo_all()
        last = undos[-1][0] if undos else None
        why = more
        after = snapshot(victim)
        if why is None and after != before:
            why = "die Rücknahme folgte dem Link: " + differences(before, after)
        if why is None and last != 1:
            why = "die Rücknahme endete mit %s, obwohl der Ordner ein Link ist" % last
        if why:
            self.fail("swap-after-run", code, mode, why)
        else:
            self.p.forget()
            self.build()

    def replaced_after_run(self, code, opts, mode):
        """After a finished run a renamed file is deleted and another saved under its old
        name: the undo must not print it as done and must end with 1."""
        self.count += 1
        self.ensure_base()
        s, o, e, _ = self.p.run(self.p.args(code, opts, mode, self.data, ["--null"]))
        f = o.split(b"\0")
        pairs = [self.full_pair(f[i], f[i + 1]) for i in range(0, len(f) - 1, 2)]
        pairs = [(a, b) for a, b in pairs if os.path.isfile(b) and not os.path.islink(b) and
                 os.path.isdir(os.path.dirname(a))]
        if not pairs:
            self.p.undo_all()
            return
        old, new = random.Random(self.a.seed).choice(pairs)
        os.unlink(new)
        with open(old, "wb") as fh:
            fh.write(b"eine andere Datei")
        undos, more = self.p.undo_all()
        last = undos[-1] if undos else (None, b"", b"")
        why = more
        shown = old.replace(self.data.encode() + b"/", b"")
        if why is None and (last[0] != 1 or NOT_BACK not in last[2].decode(errors="replace")):
            why = "%r gelöscht und ersetzt; die Rücknahme endete mit %s und sagte: %s" % (
                shown, last[0], short(last[1] + last[2], 200))
        if why:
            self.fail("replaced-after-run", code, mode, why)
        else:
            self.p.forget()
            self.build()

    def damaged_journal(self, code, opts, mode):
        """undo.log cut at a line end: the undo must not end with 0 silently."""
        self.count += 1
        self.ensure_base()
        s, o, e, _ = self.p.run(self.p.args(code, opts, mode, self.data))
        journal = os.path.join(self.p.prog, "undo.log")
        with open(journal, "rb") as fh:
            data = fh.read()
        lines = data.split(b"\r\n")
        if len(lines) < 4:
            self.p.forget()
            self.build()
            return
        with open(journal, "wb") as fh:
            fh.write(b"\r\n".join(lines[:len(lines) // 2]) + b"\r\n")
        undos, more = self.p.undo_all()
        last = undos[-1][0] if undos else None
        now = snapshot(self.data)
        if now != self.base and last == 0:
            self.fail("damaged-journal", code, mode,
                      "Journal halb abgeschnitten: die Rücknahme endete mit 0, Baum: " +
                      differences(self.base, now, 3))
        else:
            self.p.forget()
            self.build()

    # --- all of it

    def all(self):
        a = self.a
        for code, opts in CODES:
            for mode in MODES:
                if mode == "baum" and code in DELETE_CODES:
                    continue
                if a.code and a.code != code or a.mode and a.mode != mode:
                    continue
                t = 0.05
                if self.wanted("preview", code, mode) or self.wanted("kill", code, mode):
                    t = self.run_time[(code, mode)] = self.preview_and_run(code, opts, mode)
                if self.wanted("kill", code, mode):
                    if a.delay is not None:
                        self.kill(code, opts, mode, a.delay)
                    else:
                        # Spread from before the first rename to after the last one.
                        span = t * 1.15
                        for i in range(a.kills):
                            self.kill(code, opts, mode,
                                      span * (i + self.rng.random()) / max(a.kills, 1))
                for kind in ("race", "race-swap"):
                    if self.wanted(kind, code, mode) and code in RACE_CODES:
                        for i in range(a.races):
                            seed = self.rng.randrange(1 << 30)
                            self.race(code, opts, mode, seed if a.race_seed is None else
                                      a.race_seed, kind == "race-swap")
                if self.wanted("swap-after-run", code, mode) and code in AFTER_CODES:
                    self.swap_after_run(code, opts, mode)
                if self.wanted("replaced-after-run", code, mode) and code in AFTER_CODES:
                    self.replaced_after_run(code, opts, mode)
                if self.wanted("damaged-journal", code, mode) and code in AFTER_CODES:
                    self.damaged_journal(code, opts, mode)
        return self.failures


RACE_CODES = {"grossbuchstaben", "kleinbuchstaben", "leerzeichen", "properfunktion",
              "vorsetzen", "anhängen", "löschalles", "zahlen vorne", "länge8"}
AFTER_CODES = {"grossbuchstaben", "leerzeichen"}


def known(kind, code, mode):
    return any((kind, c, m) in KNOWN_FAULTS for c in (code, "*") for m in (mode, "*"))


def first_diff(a, b):
    al, bl = a.split(b"\n"), b.split(b"\n")
    for i in range(max(len(al), len(bl))):
        x = al[i] if i < len(al) else b"<Ende>"
        y = bl[i] if i < len(bl) else b"<Ende>"
        if x != y:
            return "Zeile %d: %s | %s" % (i + 1, short(x, 120), short(y, 120))
    return "gleich"


def fs_type(path):
    try:
        return subprocess.run(["stat", "-f", "-c", "%T", path], capture_output=True,
                              text=True).stdout.strip()
    except OSError:
        return "?"


# ---------------------------------------------------------------------------------------------
# The other program of a race


def racer(spec_path):
    with open(spec_path) as fh:
        s = json.load(fh)
    rng = random.Random(s["seed"])
    enc_ = os.fsencode
    planned = [(enc_(o), enc_(n)) for o, n in s["planned"]]
    files = [enc_(p) for p in s["files"]]
    made, deleted, swapped, times = [], 0, None, []
    # The swap lands while the run works (its duration is half again the run's).
    swap_at = rng.random() * s["duration"] / 1.5
    open(s["go"] + ".bereit", "w").close()
    while not os.path.exists(s["go"]):
        time.sleep(0.0005)
    start = time.monotonic()

    real_root = os.path.realpath(enc_(s["root"]))

    def inside(path):
        # Only what lies in the tree: after the swap, not through the link.
        d = os.path.realpath(os.path.dirname(path))
        return d == real_root or d.startswith(real_root + b"/")

    def make(path):
        if not inside(path):
            return
        content = os.urandom(8) + b" vom anderen Programm"
        try:
            fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o644)
        except OSError:
            return
        os.write(fd, content)
        os.close(fd)
        made.append((os.fsdecode(path), content.hex()))
        times.append(("twin", time.monotonic()))

    while time.monotonic() - start < s["duration"]:
        what = rng.random()
        if what < 0.35 and planned:
            # A case twin of a new name (the new name itself or in other capitals).
            o, n = rng.choice(planned)
            d, b = os.path.split(n)
            if rng.random() < 0.5:
                b = b.decode(errors="surrogateescape").swapcase().encode(errors="surrogateescape")
            make(os.path.join(d, b))
        elif what < 0.55 and planned:
            # The old name made again once the run renamed it: the undo cannot give it back.
            o, n = rng.choice(planned)
            if o != enc_(s["sub"]) and os.path.lexists(n) and not os.path.lexists(o):
                make(o)
        elif what < 0.75 and files:
            # A file deleted (moved out, so that it can be counted).
            p = rng.choice(files)
            if not inside(p):
                continue
            try:
                os.rename(p, os.path.join(enc_(s["trash"]), b"%d" % deleted))
                deleted += 1
                times.append(("delete", time.monotonic()))
            except OSError:
                pass
        if s["swap"] and swapped is None and time.monotonic() - start >= swap_at:
            sub = enc_(s["sub"])
            try:
                os.rename(sub, enc_(s["aside"]))
                os.symlink(enc_(s["victim"]), sub)
                swapped = s["sub"]
                times.append(("swap", time.monotonic()))
            except OSError:
                swapped = ""
        time.sleep(rng.random() * 0.002)
    with open(s["log"], "w") as fh:
        json.dump({"made": made, "deleted": deleted, "swapped": swapped, "times": times}, fh)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--racer":
        racer(sys.argv[2])
        return 0
    ap = argparse.ArgumentParser()
    ap.add_argument("--prog", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--files", type=int, default=300)
    ap.add_argument("--kills", type=int, default=3)
    ap.add_argument("--races", type=int, default=1)
    ap.add_argument("--seed", type=int, default=None)
    ap.add_argument("--heavy", action="store_true")
    ap.add_argument("--kind")
    ap.add_argument("--code")
    ap.add_argument("--mode", choices=MODES)
    ap.add_argument("--delay", type=float)
    ap.add_argument("--race-seed", type=int)
    a = ap.parse_args()
    if a.seed is None:
        a.seed = random.randrange(1 << 30)
    t = time.monotonic()
    trials = Trials(a)
    failures = trials.all()
    print("%s: %d Versuche, %d fehlgeschlagen, %.1f s (seed %d, %d Dateien)" % (
        trials.fs, trials.count, len(failures), time.monotonic() - t, a.seed,
        sum(1 for e in trials.base.values() if e[0] == "f")), flush=True)
    if trials.raced:
        print("  während der Läufe: %s" % ", ".join(
            "%d %s" % (n, {"twin": "Zwillinge gemacht", "delete": "Dateien gelöscht",
                           "swap": "Ordner gegen Link getauscht"}[k])
            for k, n in sorted(trials.raced.items())), flush=True)
    if trials.tolerated:
        print("  davon geduldet (bekannter Fehler, mit --heavy ein Fehlschlag): %d Mal "
              "„%s“ nach einem Abbruch bei exaktem Baum" % (trials.tolerated, NOT_BACK),
              flush=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

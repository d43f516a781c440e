#!/usr/bin/env python3
"""The coroutine checker flags exactly the marked statements of its fixture."""
import importlib.machinery
import pathlib
import sys
import types

here = pathlib.Path(__file__).resolve().parent
script = here.parent.parent / "scripts" / "check-coroutines"
loader = importlib.machinery.SourceFileLoader("check_coroutines", str(script))
checker = types.ModuleType("check_coroutines")
checker.__file__ = str(script)
loader.exec_module(checker)

fixture = here / "coroutine-shapes.txt"
lines = fixture.read_text(encoding="utf-8").splitlines()
# A statement over two lines is flagged at the line of its co_await.
expected = set()
for number, line in enumerate(lines, start=1):
    if line.rstrip().endswith("// flagged"):
        at = number
        while "co_await" not in lines[at - 1]:
            at -= 1
        expected.add(at)
flagged = {line for line, _ in checker.check(fixture)}
missed = sorted(expected - flagged)
wrong = sorted(flagged - expected)
for line in missed:
    print(f"not flagged: {fixture.name}:{line}: {lines[line - 1].strip()}")
for line in wrong:
    print(f"flagged wrongly: {fixture.name}:{line}: {lines[line - 1].strip()}")
sys.exit(1 if missed or wrong else 0)

#!/usr/bin/env python3
"""nec2c with a termination that takes more: runs nec2c on "-i DECK -o OUTPUT", then writes
the termination's current (tag 4, the only row a quick deck prints) 1.5 times as large, so
that the load takes 2.25 times the power. For optimize's case where no design keeps its
resistors within their rating."""
import re
import subprocess
import sys

run = subprocess.run(["nec2c", *sys.argv[1:]])
if run.returncode != 0:
    sys.exit(run.returncode)
path = sys.argv[sys.argv.index("-o") + 1]
with open(path) as file:
    text = file.read()
row = re.compile(r"^(\s+\d+\s+4\s+(?:\S+\s+){4})(\S+)(\s+)(\S+)(\s+)(\S+)", re.M)
text = row.sub(lambda m: m.group(1) + f"{float(m.group(2)) * 1.5:.4E}" + m.group(3) +
               f"{float(m.group(4)) * 1.5:.4E}" + m.group(5) + f"{float(m.group(6)) * 1.5:.4E}",
               text, count=1)
with open(path, "w") as file:
    file.write(text)

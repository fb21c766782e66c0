"""What the checks of rhombic-calc's outputs share: the failures found so far, the runs of
the tool and of the programs that read its outputs, and the summary that ends a check."""
import json
import subprocess

NOT_INSTALLED = 77   # the exit status that tells CTest a tool is missing: the test is skipped

failures = []


def check(condition, message):
    """Records `message` as a failure unless `condition` holds; gives the condition."""
    if not condition:
        failures.append(message)
    return condition


def run(command, timeout=600):
    """The command's run, its output as text; no shell."""
    return subprocess.run(command, capture_output=True, text=True, timeout=timeout)


def design_options(mhz, width, length):
    return ["--frequency", mhz, "--max-width", width, "--max-length", length]


def design_record(calc, mhz, width, length):
    """The design's JSON record, read; the tool must accept the values."""
    result = run([calc, "design"] + design_options(mhz, width, length) + ["--format", "json"])
    assert result.returncode == 0, result.stderr
    return json.loads(result.stdout)


def finish(held, prefix=""):
    """Prints each failure and the summary, `held` when there is none, after `prefix`;
    gives the exit status."""
    for failure in failures:
        print("FAIL:", failure)
    print(prefix + (held if not failures else f"{len(failures)} failures"))
    return 1 if failures else 0

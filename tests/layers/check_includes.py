#!/usr/bin/env python3
"""The layer rule, checked on every #include of src/ and tests/.

Each layer's line in cmake/LayerTable.txt says which folders of src/ its files may include besides their
own; the build links the same lines. This reads every file git knows (tracked, or new and not ignored),
prints each include that reaches outside its line as FILE:LINE, and exits with 1 if there is any.

Tests follow looser rules: a platform or backend suite may add the headless host (its manual clock) and
the shared fixtures, never game code; the game's suites play real scenes and may include anything.
"""

import argparse
import os
import re
import subprocess
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]*)"|<([^>]*)>|(\S.*))')
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc", ".inl")
ANY = "*"


def read_table(path):
    """Layer name -> the set of layers it may include, in the order of the file."""
    table = {}
    with open(path, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            if ":" not in line:
                raise ValueError(f"{path}:{number}: expected 'layer: uses...'")
            name, uses = line.split(":", 1)
            table[name.strip()] = set(uses.split())
    return table


def listed_files(root):
    """Every source file under src/ and tests/ that git tracks or would track; without git, every one."""
    try:
        command = ["git", "-C", root, "ls-files", "--cached", "--others", "--exclude-standard", "--"]
        out = subprocess.run(command + ["src", "tests"], check=True, capture_output=True, text=True).stdout
        files = [f for f in out.splitlines() if os.path.isfile(os.path.join(root, f))]
    except (OSError, subprocess.CalledProcessError):
        files = []
        for top in ("src", "tests"):
            for folder, _, names in os.walk(os.path.join(root, top)):
                files += [os.path.relpath(os.path.join(folder, n), root) for n in names]
    return sorted(f.replace(os.sep, "/") for f in set(files) if f.endswith(SOURCE_ENDINGS))


def layer_of(path):
    """The layer of a path under src/ ('platform', 'engine/physics', 'flow', ...), or None."""
    parts = path.split("/")
    if len(parts) < 3 or parts[0] != "src":
        return None
    if parts[1] == "engine":
        return "engine/" + parts[2] if len(parts) > 3 else "engine"
    return parts[1]


def uses_of(table, layer):
    if layer in table:
        return table[layer]
    if layer.startswith("engine/") and "engine/*" in table:
        return table["engine/*"]
    return None


def resolve(root, including, name, quoted):
    """Where an include lands, as the compiler looks: beside the including file (quoted only), then in
    the include roots src/ and tests/. None for a header that is not ours (a library's)."""
    candidates = [os.path.join(os.path.dirname(including), name)] if quoted else []
    candidates += [os.path.join("src", name), os.path.join("tests", name)]
    for candidate in candidates:
        candidate = os.path.normpath(candidate).replace(os.sep, "/")
        if not candidate.startswith("..") and os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def is_plain_library(name):
    # Standard headers carry no extension and no folder, but for the standard library's experimental
    # ones (a toolchain whose library lacks a header has it there); GLM is the platform's math.
    plain = "." not in name and ("/" not in name or name.startswith("experimental/"))
    return plain or name.startswith("glm/")


def test_rule(table, path):
    """The layers a test file may include, and whether it may include any layer at all."""
    parts = path.split("/")
    suite = parts[1] if len(parts) > 2 else ""
    if suite == "platform":
        return {"platform", "engine/headless"}
    if suite == "engine" and len(parts) > 3:
        service = "engine/" + parts[2]
        # A service's tests may also use its variants (engine/http_curl for engine/http): the image
        # fetcher is tested over a real client.
        variants = {name for name in table if name.startswith(service + "_")}
        return {service, "engine/headless"} | variants | (uses_of(table, service) or set())
    return {ANY}


def check_file(root, table, path):
    """The faults of one file, each 'FILE:LINE: message'."""
    faults = []
    in_tests = path.startswith("tests/")
    layer = None if in_tests else layer_of(path)
    if in_tests:
        allowed = test_rule(table, path)
    else:
        allowed = uses_of(table, layer) if layer else None
        if allowed is None:
            return [f"{path}:1: {layer or path} has no line in cmake/LayerTable.txt"]
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as lines:
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quoted, angled, computed = match.groups()
            where = f"{path}:{number}: {line.strip()}"
            if computed is not None:
                faults.append(f"{where}: a computed include cannot be checked")
                continue
            name = quoted if quoted is not None else angled
            target = resolve(root, path, name, quoted is not None)
            if target is None:
                if quoted is not None:
                    faults.append(f"{where}: names no file of src/ or tests/ (libraries come in <...>)")
                elif not in_tests and layer != "app" and not layer.startswith("engine/") \
                        and not is_plain_library(name):
                    faults.append(f"{where}: {layer} may use the standard library and GLM only")
                continue
            if target.startswith("tests/"):
                if not in_tests:
                    faults.append(f"{where}: src/ never includes tests/")
                continue
            target_layer = layer_of(target)
            if target_layer == layer or ANY in allowed or target_layer in allowed:
                continue
            who = "/".join(path.split("/")[:-1]) if in_tests else layer
            shown = " ".join(sorted(allowed)) or "nothing"
            faults.append(f"{where}: {who} may not include {target_layer} (allowed: {shown})")
    return faults


def check(root):
    table = read_table(os.path.join(root, "cmake", "LayerTable.txt"))
    faults = []
    for path in listed_files(root):
        faults += check_file(root, table, path)
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", ".."))
    root = os.path.abspath(parser.parse_args().root)
    faults = check(root)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) break the layer rule of cmake/LayerTable.txt")
        return 1
    print("every include follows the layer rule")
    return 0


if __name__ == "__main__":
    sys.exit(main())

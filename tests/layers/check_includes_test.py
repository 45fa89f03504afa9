#!/usr/bin/env python3
"""The include check on small trees under the repository's own layer table: each case is one file with
one include, and what the check must say about it."""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_includes  # noqa: E402

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

# Headers every case tree holds, so that includes of them resolve.
HEADERS = [
    "src/platform/Log.h",
    "src/audio/SoundManager.h",
    "src/outreach/PopUpManager.h",
    "src/flow/SceneNames.h",
    "src/player/PlayerController.h",
    "src/scenes/GameScenes.h",
    "src/engine/headless/HeadlessHost.h",
    "src/engine/physics/BulletPhysicsWorld.h",
    "tests/support/FlowWorld.h",
]

# (file, include line, the fault's words or None when the include is allowed)
CASES = [
    ("src/outreach/A.cpp", '#include "flow/SceneNames.h"', "outreach may not include flow"),
    ("src/outreach/A.cpp", '#include "audio/SoundManager.h"', None),
    ("src/audio/A.cpp", '#include "outreach/PopUpManager.h"', "audio may not include outreach"),
    ("src/flow/A.cpp", '#include "outreach/PopUpManager.h"', None),
    ("src/flow/A.cpp", '#include "engine/physics/BulletPhysicsWorld.h"',
     "flow may not include engine/physics"),
    ("src/flow/A.cpp", '#include "../engine/headless/HeadlessHost.h"',
     "flow may not include engine/headless"),
    ("src/flow/A.cpp", '#include "player/PlayerController.h"', "flow may not include player"),
    ("src/player/A.cpp", '#include "flow/SceneNames.h"', None),
    ("src/player/A.cpp", '#include "scenes/GameScenes.h"', "player may not include scenes"),
    ("src/scenes/A.cpp", '#include "engine/headless/HeadlessHost.h"',
     "scenes may not include engine/headless"),
    ("src/scenes/A.cpp", '#include "player/PlayerController.h"', None),
    ("src/platform/A.cpp", '#include "audio/SoundManager.h"', "platform may not include audio"),
    ("src/platform/A.cpp", "#include <vector>", None),
    ("src/platform/A.cpp", "#include <glm/glm.hpp>", None),
    ("src/platform/A.cpp", "#include <experimental/coroutine>", None),
    ("src/platform/A.cpp", "#include <SDL2/SDL.h>", "standard library and GLM only"),
    ("src/platform/A.cpp", "#include <experimental.h>", "standard library and GLM only"),
    ("src/platform/A.cpp", "#include <sqlite3.h>", "standard library and GLM only"),
    ("src/flow/A.cpp", "#include <SDL2/SDL.h>", "standard library and GLM only"),
    ("src/flow/A.cpp", "#include <flow/SceneNames.h>", None),
    ("src/flow/A.cpp", "#include <engine/headless/HeadlessHost.h>", "flow may not include engine/headless"),
    ("src/engine/physics/A.cpp", "#include <btBulletDynamicsCommon.h>", None),
    ("src/engine/physics/A.cpp", '#include "engine/headless/HeadlessHost.h"',
     "engine/physics may not include engine/headless"),
    ("src/engine/physics/A.cpp", '#include "flow/SceneNames.h"', "engine/physics may not include flow"),
    ("src/engine/window/A.cpp", '#include "engine/headless/HeadlessHost.h"', None),
    ("src/app/A.cpp", '#include "engine/physics/BulletPhysicsWorld.h"', None),
    ("src/flow/A.cpp", '#include "support/FlowWorld.h"', "src/ never includes tests/"),
    ("src/flow/A.cpp", '#include "Nowhere.h"', "names no file"),
    ("src/flow/A.cpp", "#include FE_HEADER", "computed include"),
    ("src/newlayer/A.cpp", '#include "platform/Log.h"', "newlayer has no line"),
    ("tests/platform/ATest.cpp", '#include "engine/headless/HeadlessHost.h"', None),
    ("tests/platform/ATest.cpp", '#include "support/FlowWorld.h"', None),
    ("tests/platform/ATest.cpp", '#include "flow/SceneNames.h"', "tests/platform may not include flow"),
    ("tests/engine/physics/ATest.cpp", '#include "engine/physics/BulletPhysicsWorld.h"', None),
    ("tests/engine/physics/ATest.cpp", '#include "scenes/GameScenes.h"',
     "tests/engine/physics may not include scenes"),
    ("tests/flow/ATest.cpp", '#include "engine/physics/BulletPhysicsWorld.h"', None),
]


class LayerRule(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="layer-rule-")
        os.makedirs(os.path.join(self.root, "cmake"))
        shutil.copy(os.path.join(REPO, "cmake", "LayerTable.txt"), os.path.join(self.root, "cmake"))
        for header in HEADERS:
            self.write(header, "#pragma once\n")

    def tearDown(self):
        shutil.rmtree(self.root)

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as out:
            out.write(text)

    def test_cases(self):
        for path, include, fault in CASES:
            with self.subTest(path=path, include=include):
                self.write(path, "// a file\n" + include + "\n")
                faults = check_includes.check(self.root)
                os.remove(os.path.join(self.root, path))
                if fault is None:
                    self.assertEqual(faults, [])
                else:
                    self.assertEqual(len(faults), 1, faults)
                    # A file of a layer without a rule is one fault, wherever its includes lead.
                    where = f"{path}:1:" if "has no line" in fault else f"{path}:2: {include}"
                    self.assertTrue(faults[0].startswith(where), faults[0])
                    self.assertIn(fault, faults[0])


if __name__ == "__main__":
    unittest.main()

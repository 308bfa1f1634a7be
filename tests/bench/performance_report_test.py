#!/usr/bin/env python3
"""scripts/bench.sh rewrites only its own part of docs/performance.md: the sections
written by hand around it survive every regeneration."""
import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
REPORT = ROOT / "bench" / "frame" / "performance_report.py"
sys.path.insert(0, str(REPORT.parent))

import performance_report  # noqa: E402

BEGIN, END = performance_report.BEGIN, performance_report.END
ABOVE = "# Performance\n\nRead this first.\n\n"
BELOW = "\n\n## Store writes\n\nWritten by hand, with a \\1 and a $ in it.\n\n## Scenery\n\n- kept\n"


class PerformanceReport(unittest.TestCase):
    def regenerate(self, text):
        with tempfile.TemporaryDirectory() as d:
            target = os.path.join(d, "performance.md")
            with open(target, "w") as f:
                f.write(text)
            results = os.path.join(d, "results")
            os.mkdir(results)
            subprocess.run([sys.executable, str(REPORT), results, target], check=True, capture_output=True)
            with open(target) as f:
                return f.read()

    def test_only_the_measured_part_is_replaced(self):
        out = self.regenerate(f"{ABOVE}{BEGIN}\nold figures\n{END}{BELOW}")
        self.assertTrue(out.startswith(ABOVE + BEGIN + "\n"), out[:200])
        self.assertTrue(out.endswith(END + BELOW), out[-300:])
        self.assertNotIn("old figures", out)
        self.assertIn("## Machine", out)
        self.assertEqual(out.count(BEGIN), 1)

    def test_a_second_run_keeps_the_hand_written_sections_as_they_are(self):
        once = self.regenerate(f"{ABOVE}{BEGIN}\n{END}{BELOW}")
        twice = self.regenerate(once)
        self.assertEqual(twice.split(END, 1)[1], BELOW)
        self.assertEqual(twice.split(BEGIN, 1)[0], ABOVE)

    def test_a_file_without_markers_gets_them_under_its_title(self):
        out = self.regenerate("# Performance\n\n## Scenery\n\n- kept\n")
        self.assertTrue(out.startswith("# Performance\n\n" + BEGIN), out[:200])
        self.assertTrue(out.endswith(END + "\n\n## Scenery\n\n- kept\n"), out[-200:])


if __name__ == "__main__":
    unittest.main()

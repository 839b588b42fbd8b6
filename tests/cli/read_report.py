# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads a report of twinwatch-cli with Python's own parsers and prints what it holds,
one item per line, for the C++ tests to compare. Strings are printed as JSON literals
(ASCII only), so any character survives the trip.

Usage: read_report.py sarif FILE SCHEMA
       read_report.py codeclimate FILE
       read_report.py cpd FILE

sarif:        validates FILE against the SARIF 2.1.0 JSON schema, then prints
                  base URI
                  result RULE URI START END -> URI START END MESSAGE FINGERPRINT
                  notification LEVEL URI MESSAGE successful|failed
codeclimate:  issue PATH BEGIN END CHECK SEVERITY FINGERPRINT DESCRIPTION
cpd:          duplication LINES TOKENS
                  file PATH LINE ENDLINE
                  fragment TEXT

Fails (exit status 2, reason on stderr) when the file does not parse, does not hold
what the format requires, or a fingerprint repeats.
"""

import json
import sys
import xml.etree.ElementTree as ElementTree


def fail(message):
    sys.stderr.write(message + "\n")
    sys.exit(2)


def s(text):
    return json.dumps(text, ensure_ascii=True)


def unique(fingerprints):
    if len(set(fingerprints)) != len(fingerprints):
        fail("fingerprints repeat: %r" % fingerprints)


def sarif(file, schema_file):
    import jsonschema

    with open(file, encoding="utf-8") as f:
        log = json.load(f)
    with open(schema_file, encoding="utf-8") as f:
        schema = json.load(f)
    validator = jsonschema.Draft4Validator(schema)
    errors = sorted(validator.iter_errors(log), key=lambda e: list(e.path))
    if errors:
        fail("; ".join("%s: %s" % ("/".join(map(str, e.path)), e.message) for e in errors[:5]))
    if log["version"] != "2.1.0" or len(log["runs"]) != 1:
        fail("not one run of SARIF 2.1.0")
    run = log["runs"][0]
    rules = run["tool"]["driver"]["rules"]
    # One rule, or one for each kind of pair (exact, renamed, similar).
    if len(rules) not in (1, 3) or len({rule["id"] for rule in rules}) != len(rules):
        fail("not one rule, nor three different ones")
    print("base", s(run["originalUriBaseIds"]["SRCROOT"]["uri"]))
    fingerprints = []
    for result in run["results"]:
        if result["ruleId"] != rules[result["ruleIndex"]]["id"]:
            fail("ruleIndex does not point at ruleId")
        (location,) = result["locations"]
        (related,) = result["relatedLocations"]
        # The message links to the related location by its id.
        if "](%d)" % related["id"] not in result["message"]["text"]:
            fail("message does not link the other copy: " + result["message"]["text"])
        sides = []
        for loc in (location, related):
            physical = loc["physicalLocation"]
            artifact = physical["artifactLocation"]
            if ("uriBaseId" in artifact) == artifact["uri"].startswith("file:"):
                fail("a relative uri needs SRCROOT, an absolute one none: %r" % artifact)
            region = physical["region"]
            sides.append("%s %d %d" % (s(artifact["uri"]), region["startLine"], region["endLine"]))
        (kind, fingerprint), = result["partialFingerprints"].items()
        if kind not in ("twinwatchBlock/v1", "twinwatchTokens/v1"):
            fail("unknown fingerprint kind " + kind)
        fingerprints.append(fingerprint)
        print("result", result["ruleId"], sides[0], "->", sides[1], s(result["message"]["text"]), fingerprint)
    unique(fingerprints)
    for invocation in run.get("invocations", []):
        for note in invocation.get("toolExecutionNotifications", []):
            # A note on the run as a whole (pairs left out) names no file.
            uri = "-"
            if "locations" in note:
                (location,) = note["locations"]
                uri = s(location["physicalLocation"]["artifactLocation"]["uri"])
            print("notification", note["level"], uri, s(note["message"]["text"]),
                  "successful" if invocation["executionSuccessful"] else "failed")
    # The duplication figures of the run, when there.
    figures = run.get("properties", {}).get("duplication")
    if figures is not None and not 0 <= figures["total"]["percentage"] <= 100:
        fail("duplicated share out of range")


def codeclimate(file):
    with open(file, encoding="utf-8") as f:
        issues = json.load(f)
    if not isinstance(issues, list):
        fail("not a JSON array")
    fingerprints = []
    for issue in issues:
        lines = issue["location"]["lines"]
        for key in ("description", "check_name", "fingerprint", "severity"):
            if not isinstance(issue[key], str) or not issue[key]:
                fail("%s is not a text" % key)
        if issue["severity"] not in ("info", "minor", "major", "critical", "blocker"):
            fail("unknown severity " + issue["severity"])
        fingerprints.append(issue["fingerprint"])
        print("issue", s(issue["location"]["path"]), lines["begin"], lines["end"], issue["check_name"],
              issue["severity"], issue["fingerprint"], s(issue["description"]))
    unique(fingerprints)


def cpd(file):
    root = ElementTree.parse(file).getroot()
    if root.tag != "pmd-cpd":
        fail("root is " + root.tag)
    for duplication in root:
        if duplication.tag != "duplication":
            fail("unexpected element " + duplication.tag)
        print("duplication", int(duplication.get("lines")), int(duplication.get("tokens")))
        files = duplication.findall("file")
        if len(files) != 2:
            fail("a duplication needs two files")
        for f in files:
            print("file", s(f.get("path")), int(f.get("line")), int(f.get("endline")))
        (fragment,) = duplication.findall("codefragment")
        print("fragment", s(fragment.text))


if __name__ == "__main__":
    kind = sys.argv[1]
    try:
        if kind == "sarif":
            sarif(sys.argv[2], sys.argv[3])
        elif kind == "codeclimate":
            codeclimate(sys.argv[2])
        elif kind == "cpd":
            cpd(sys.argv[2])
        else:
            fail("unknown kind " + kind)
    except (ValueError, KeyError, TypeError, ElementTree.ParseError) as e:
        fail("%s: %s" % (type(e).__name__, e))

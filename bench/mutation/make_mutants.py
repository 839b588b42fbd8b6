#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Builds the mutation benchmark: edited copies of Pascal fragments planted in other files.

Fragments of 8-20 lines are taken from the statement parts of the Free Pascal and Lazarus
sources (after the IMPLEMENTATION line), each is edited in one of twelve ways (layout,
letter case, comments, split lines, renamed identifiers, changed literals, inserted,
deleted and changed lines, and combinations), and the edited copy is inserted between two
routines of another, randomly drawn file of the same corpus. The output folder holds:

  files.lst   every corpus .pas file, the files that received a copy replaced by their
              modified copies under tree/ (one copy per host file)
  truth.tsv   kind, original file, its first and last line, the copy's host file (as in
              files.lst), the copy's first and last line
  tree/       the modified host files, their absolute paths kept below it
  jscpd-tree/ the corpus as symbolic links to the files of files.lst, at the corpus
              paths below it (a peer that takes folders sees exactly the listed files, in
              the same order)

Which fragments, which kind of edit and where each copy goes is read from fragments.tsv
beside this script (or --fragments FILE); --reselect draws them anew with the seed and
rewrites that file. The
edits themselves are drawn from the seed and the fragment's row, so a row's copy stays the
same when other rows change.

Usage: make_mutants.py [--seed N] [--reselect] [--fragments FILE] OUTDIR
"""

import argparse
import bisect
import os
import random
import re
import shutil
import subprocess
import sys
from collections import Counter, namedtuple

HERE = os.path.dirname(os.path.abspath(__file__))
FRAGMENTS_TSV = os.path.join(HERE, "fragments.tsv")
TREES = ["/usr/share/fpcsrc", "/usr/lib/lazarus"]

KINDS = ["layout", "case", "comments", "split", "rename", "literals", "rename+literals",
         "insert", "delete", "change", "two-edits", "rename+insert"]
PER_KIND = 22
MIN_LINES, MAX_LINES, MIN_CODE_LINES = 8, 20, 6

# ---------------------------------------------------------------------------------------
# Pascal words

# Reserved words of Delphi and of Free Pascal in objfpc mode.
RESERVED = set("""
and array as asm begin bitpacked case class const constructor destructor dispinterface div do
downto else end except exports file finalization finally for function generic goto if
implementation in inherited initialization inline interface is label library mod nil not
object of on operator or otherwise out packed procedure program property raise record
reintroduce repeat resourcestring self set shl shr specialize string then threadvar to try
type unit until uses var while with xor true false
""".split())

# Directives and modifiers: words with a meaning in declarations, never renamed.
DIRECTIVES = set("""
absolute abstract alias assembler at automated cdecl contains cppdecl cvar default deprecated
dispid dynamic enumerator experimental export external far far16 final forward hardfloat
helper implements index interrupt iocheck local message mwpascal name near noreturn
nodefault nostackframe oldfpccall overload override package pascal platform private
protected public published read readonly reference register requires safecall saveregisters
sealed softfloat static stdcall stored strict unimplemented varargs vectorcall virtual weakexternal
winapi write writeonly
""".split())

# Built-in routines, variables and types used without parentheses.
BUILTINS = set("""
result exit break continue halt abort self true false nil writeln write readln read
assigned length high low ord chr succ pred inc dec sizeof setlength copy pos include exclude
integer longint longword cardinal shortint smallint word byte boolean bytebool wordbool
longbool char ansichar widechar unicodechar string ansistring widestring unicodestring
shortstring rawbytestring utf8string pchar pansichar pwidechar punicodechar pointer real
single double extended comp currency int64 qword uint64 int8 int16 int32 uint8 uint16 uint32
nativeint nativeuint ptrint ptruint sizeint sizeuint valreal text textfile variant olevariant
tobject tclass iunknown iinterface exception tdatetime tdate ttime thandle hresult dword
integer64 codepointer tguid
""".split())

# Words whose letter case the case edit changes (besides identifiers).
CASE_WORDS = RESERVED | {"result", "exit", "break", "continue"}

# ---------------------------------------------------------------------------------------
# Lexer: works on text decoded as Latin-1, so that every byte stays as it was.

TOKEN_RE = re.compile(r"""
   (?P<ws>[ \t\f\v\r\n]+)
 | (?P<lcomment>//[^\r\n]*)
 | (?P<directive>\{\$[^}]*\}|\(\*\$.*?\*\))
 | (?P<bcomment>\{[^}]*\})
 | (?P<pcomment>\(\*.*?\*\))
 | (?P<string>'(?:[^'\r\n]|'')*')
 | (?P<char>\#(?:\$[0-9A-Fa-f]+|%[01]+|&[0-7]+|[0-9]+))
 | (?P<number>\$[0-9A-Fa-f]+|%[01]+|&[0-7]+
      |[0-9]+(?:\.[0-9]+)?(?:[eE][+-]?[0-9]+)?)
 | (?P<ident>&?[A-Za-z_][A-Za-z0-9_]*)
 | (?P<symbol>:=|<=|>=|<>|\.\.|\+=|-=|\*=|/=|\*\*|><|@@|<<|>>|\(\.|\.\)|.)
""", re.S | re.X)

COMMENT_KINDS = ("lcomment", "bcomment", "pcomment", "directive")
LITERAL_KINDS = ("number", "string", "char")

Token = namedtuple("Token", "kind text start end")


def lex(text):
    """Tokens of TEXT without white space; returns (tokens, suspect). SUSPECT is set when
    the text holds something this lexer may misread (an unterminated comment or string, a
    comment opened inside a comment), so that lines of it are not trusted."""
    tokens = []
    suspect = False
    for m in TOKEN_RE.finditer(text):
        kind = m.lastgroup
        if kind == "ws":
            continue
        tok = m.group()
        if kind == "symbol" and tok in ("{", "}", "'"):
            suspect = True
        elif kind == "symbol" and tok == "(" and text.startswith("*", m.end()):
            suspect = True
        elif kind == "bcomment" and "{" in tok[1:]:
            suspect = True
        elif kind == "pcomment" and "(*" in tok[2:]:
            suspect = True
        elif kind == "ident" and tok.lower() in RESERVED and tok[0] != "&":
            kind = "keyword"
        tokens.append(Token(kind, tok, m.start(), m.end()))
    return tokens, suspect


def is_code(tok):
    return tok.kind not in COMMENT_KINDS


def word(tok):
    """The lower-cased text of a keyword, or None."""
    return tok.text.lower() if tok.kind == "keyword" else None


# ---------------------------------------------------------------------------------------
# Block structure: which statement list a token stands in.

STATEMENT_BLOCKS = ("begin", "try", "repeat")
CLASS_NOT_BLOCK = {";", "of", "function", "procedure", "var", "property", "constructor",
                   "destructor", "operator", "threadvar"}
ROUTINE_WORDS = ("procedure", "function", "constructor", "destructor", "operator")


def block_contexts(code, start=()):
    """For every token of CODE (tokens without comments), the innermost open block before
    it ('begin', 'try', 'repeat', 'case', 'type', 'asm' or None) and the number of open
    blocks; also the blocks still open after CODE. START is what is open before it."""
    stack = list(start)
    tops, depths = [], []
    n = len(code)
    for i, tok in enumerate(code):
        w = word(tok)
        tops.append(stack[-1] if stack else None)
        depths.append(len(stack))
        if stack and stack[-1] == "asm":
            if w == "end":
                stack.pop()
            continue
        if w is None:
            continue
        prev = word(code[i - 1]) if i else None
        nw = code[i + 1].text.lower() if i + 1 < n else ""
        if w in ("begin", "try", "repeat", "asm"):
            stack.append(w)
        elif w == "case":
            if not (stack and stack[-1] == "type"):    # not the variant fields of a record
                stack.append("case")
        elif w == "end":
            if stack:
                stack.pop()
        elif w == "until":
            if stack and stack[-1] == "repeat":
                stack.pop()
        elif w in ("record", "object"):
            if prev != "of":                           # not "procedure of object"
                stack.append("type")
        elif w == "class":
            if nw in CLASS_NOT_BLOCK:
                continue
            if nw == "(":
                # TFoo = class(TParent); declares a class without members.
                j, depth = i + 1, 0
                while j < n:
                    if code[j].text == "(":
                        depth += 1
                    elif code[j].text == ")":
                        depth -= 1
                        if depth == 0:
                            break
                    j += 1
                if j + 1 < n and code[j + 1].text == ";":
                    continue
            stack.append("type")
        elif w in ("interface", "dispinterface") and i and code[i - 1].text == "=":
            if nw != ";":
                stack.append("type")
        elif w == "implementation":
            stack.clear()
    return tops, depths, stack


# ---------------------------------------------------------------------------------------
# Source files

class Source:
    """One Pascal file: its text (Latin-1), lines and what the lexer makes of them."""

    def __init__(self, path):
        self.path = path
        with open(path, "rb") as f:
            self.data = f.read()
        self.text = self.data.decode("latin-1")
        self.lines = self.text.split("\n")   # a CR before the LF stays in the line
        self.crlf = "\r\n" in self.text
        self.clean = "\0" not in self.text and not re.search(r"\r(?!\n)", self.text)
        self.marker = find_marker(self.lines)
        self._lexed = False

    def analyse(self):
        if self._lexed:
            return
        self._lexed = True
        starts = [0]
        for line in self.lines[:-1]:
            starts.append(starts[-1] + len(line) + 1)
        self.starts = starts
        self.tokens, self.suspect = lex(self.text)
        n = len(self.lines)
        self.code_line = [False] * n
        self.multiline = [False] * n      # touched by a comment that spans lines
        self.first_code = [None] * n      # index into self.code of a line's first code token
        self.last_code = [None] * n
        self.code = [t for t in self.tokens if is_code(t)]
        for t in self.tokens:
            first = bisect.bisect_right(starts, t.start) - 1
            if not is_code(t):
                last = bisect.bisect_right(starts, t.end - 1) - 1
                if last > first:
                    for k in range(first, last + 1):
                        self.multiline[k] = True
        for ci, t in enumerate(self.code):
            ln = bisect.bisect_right(starts, t.start) - 1
            self.code_line[ln] = True
            if self.first_code[ln] is None:
                self.first_code[ln] = ci
            self.last_code[ln] = ci
        self.code_line_of = [bisect.bisect_right(starts, t.start) - 1 for t in self.code]
        self.tops, self.depths = file_contexts(self)


def find_marker(lines):
    """Index of the first line that reads IMPLEMENTATION once blanks and case are dropped,
    as the searched tools take it, or None."""
    for i, line in enumerate(lines):
        if normal(line) == "IMPLEMENTATION":
            return i
    return None


def file_contexts(src):
    """block_contexts over a whole file, emptying the stack where a routine heading starts a
    line while statement blocks are still open (an unbalanced conditional block above)."""
    code = src.code
    tops, depths = [], []
    stack = []
    # Cut the tokens where a line starts with a routine heading; the stack goes on over a
    # cut unless it holds statement blocks only.
    cuts = [ci for ci, t in enumerate(code)
            if t.kind == "keyword" and t.text.lower() in ROUTINE_WORDS
            and src.first_code[src.code_line_of[ci]] == ci]
    begin = 0
    for cut in cuts + [len(code)]:
        if stack and all(s in STATEMENT_BLOCKS or s == "case" for s in stack):
            stack = []
        chunk_tops, chunk_depths, stack = block_contexts(code[begin:cut], start=stack)
        tops += chunk_tops
        depths += chunk_depths
        begin = cut
    return tops, depths


def list_corpus():
    out = subprocess.run(["find", *TREES, "-type", "f", "-iname", "*.pas"],
                         check=True, capture_output=True).stdout
    names = [os.fsdecode(p) for p in out.split(b"\n") if p]
    return sorted(names, key=os.fsencode)   # byte order, as LC_ALL=C sort


# ---------------------------------------------------------------------------------------
# Fragments

STMT_BEFORE = {";", "begin", "try", "finally", "except", "repeat"}
NOT_STMT_START = {"end", "until", "except", "finally", "else", "on", "begin"}


def statement_start(src, ln):
    """Whether line LN starts with a statement of a statement list."""
    ci = src.first_code[ln]
    if ci is None or ci == 0:
        return False
    t = src.code[ci]
    if t.text.lower() in NOT_STMT_START or src.tops[ci] not in STATEMENT_BLOCKS:
        return False
    return src.code[ci - 1].text.lower() in STMT_BEFORE


def fragment_ends(src, first):
    """Last lines that may end a fragment starting at FIRST: the statements in between are
    whole (the blocks they open are closed), the last code token is a ';'."""
    ends = []
    ci0 = src.first_code[first]
    base = src.depths[ci0]
    code_lines = 0
    for ln in range(first, min(first + MAX_LINES, len(src.lines))):
        line = src.lines[ln]
        if src.multiline[ln] or "{$" in line or "(*$" in line:
            break
        if src.code_line[ln]:
            code_lines += 1
            lo, hi = src.first_code[ln], src.last_code[ln]
            if any(src.tops[c] == "asm" or src.code[c].text.lower() == "asm" for c in range(lo, hi + 1)):
                break
            if min(src.depths[lo:hi + 1]) < base:
                break
            after = src.depths[hi + 1] if hi + 1 < len(src.depths) else 0
            if after < base:
                break
            if (ln - first + 1 >= MIN_LINES and code_lines >= MIN_CODE_LINES
                    and src.code[hi].text == ";" and after == base):
                ends.append(ln)
    return ends


def fragment_candidates(src):
    """(first, last) line indices of possible fragments of SRC (0-based)."""
    src.analyse()
    if src.suspect:
        return []
    out = []
    for ln in range(src.marker + 1, len(src.lines)):
        if src.code_line[ln] and not src.multiline[ln] and statement_start(src, ln):
            for end in fragment_ends(src, ln):
                out.append((ln, end))
    return out


def host_points(src):
    """Line indices before which a copy may go: a line that starts with a routine heading, or
    the line after a line 'end;', outside every block."""
    src.analyse()
    if src.suspect:
        return []
    out = []
    for ln in range(src.marker + 1, len(src.lines)):
        ci = src.first_code[ln]
        if ci is None or src.multiline[ln]:
            continue
        t = src.code[ci]
        if t.text.lower() in ROUTINE_WORDS and src.depths[ci] == 0:
            if ci and src.code[ci - 1].text == ";" and not src.multiline[ln - 1]:
                out.append(ln)
        elif (src.lines[ln].strip().lower() == "end;" and ln + 1 < len(src.lines)
              and src.depths[src.last_code[ln]] == 1 and not src.multiline[ln + 1]):
            nxt = src.last_code[ln] + 1
            if nxt < len(src.code) and src.depths[nxt] == 0:
                out.append(ln + 1)
    # Between the routines of the unit, where there are routines at the left margin; a
    # unit that indents them all (the compiler's) takes the indented ones.
    margin = [ln for ln in out if not src.lines[ln][:1].isspace() or not src.lines[ln - 1][:1].isspace()]
    return sorted(set(margin or out))


def normal(line):
    """A line as a line-based search compares it: no bytes up to blank, upper case; empty
    when it begins with //."""
    kept = "".join(ch for ch in line if ch > " ").upper()
    return "" if kept.startswith("//") else kept


# ---------------------------------------------------------------------------------------
# Fragment tokens, by line

class Frag:
    """The lines of a fragment (or of a copy) with their tokens."""

    def __init__(self, lines):
        self.lines = list(lines)
        text = "\n".join(self.lines)
        self.tokens, self.suspect = lex(text)
        starts = [0]
        for line in self.lines[:-1]:
            starts.append(starts[-1] + len(line) + 1)
        self.by_line = [[] for _ in self.lines]
        for t in self.tokens:
            ln = bisect.bisect_right(starts, t.start) - 1
            self.by_line[ln].append(Token(t.kind, t.text, t.start - starts[ln], t.end - starts[ln]))
        self.code_by_line = [[t for t in ts if is_code(t)] for ts in self.by_line]
        code = [t for ts in self.code_by_line for t in ts]
        tops, _, _ = block_contexts(code, start=["begin"])
        self.top_by_line = []
        k = 0
        for ts in self.code_by_line:
            self.top_by_line.append(tops[k] if ts else None)
            k += len(ts)

    def code_lines(self):
        return [i for i, ts in enumerate(self.code_by_line) if ts]

    def prev_code_token(self, ln):
        for k in range(ln - 1, -1, -1):
            if self.code_by_line[k]:
                return self.code_by_line[k][-1]
        return None

    def simple_statement(self, ln):
        """Whether line LN holds exactly one or more whole simple statements: it starts a
        statement, ends with ';' and opens or closes no block."""
        ts = self.code_by_line[ln]
        if not ts or ts[-1].text != ";" or self.top_by_line[ln] not in STATEMENT_BLOCKS:
            return False
        if ts[0].text.lower() in NOT_STMT_START:
            return False
        if any(word(t) in ("begin", "end", "case", "try", "repeat", "until", "asm", "record",
                           "except", "finally", "class", "object") for t in ts):
            return False
        prev = self.prev_code_token(ln)
        return prev is None or prev.text.lower() in STMT_BEFORE

    def insert_point(self, ln):
        """Whether a statement may be inserted before line LN (a code line)."""
        ts = self.code_by_line[ln]
        if not ts or ts[0].text.lower() in ("else", "except", "finally", "on", "begin"):
            return False
        if self.top_by_line[ln] not in STATEMENT_BLOCKS:
            return False
        prev = self.prev_code_token(ln)
        return prev is not None and prev.text.lower() in (";", "begin", "try", "repeat")

    def idents(self):
        return [t for ts in self.code_by_line for t in ts if t.kind == "ident"]

    def literals(self):
        return [t for ts in self.code_by_line for t in ts if t.kind in LITERAL_KINDS]


def indent_of(line):
    return line[:len(line) - len(line.lstrip(" \t"))]


def looks_like_type(name):
    """T/P/I/E followed by a capital letter and a lower-case letter later: TStringList,
    PByte, IUnknown, EConvertError."""
    return (len(name) > 2 and name[0] in "TPIE" and name[1].isupper()
            and any(c.islower() for c in name[2:]))


def rename_candidates(frag):
    """Identifiers of FRAG that look like variables, parameters or fields: not keywords,
    directives, built-ins or type-like names, never called, never after a ':'."""
    code = [t for ts in frag.code_by_line for t in ts]
    seen, excluded = {}, set()
    for i, t in enumerate(code):
        if t.kind != "ident":
            continue
        low = t.text.lower()
        if t.text.startswith("&") or low in DIRECTIVES or low in BUILTINS or looks_like_type(t.text):
            excluded.add(low)
            continue
        nxt = code[i + 1].text if i + 1 < len(code) else ""
        prev = code[i - 1].text if i else ""
        if nxt == "(" or prev == ":":       # a routine, a cast, or a type after ':'
            excluded.add(low)
        seen.setdefault(low, t.text)
    return sorted(low for low in seen if low not in excluded)


# ---------------------------------------------------------------------------------------
# Edits. Each takes a list of lines and a random generator and returns the new lines, or
# None when the fragment offers nothing for it.

COMMENT_TEXTS = ["check this", "see above", "keep in sync", "fixed", "TODO: clean up",
                 "not needed?", "copied", "was 0", "may be nil", "for the new layout",
                 "workaround", "do not change", "same as before", "speed up", "old code"]
WORDS = ["Value", "Item", "Index", "Count", "Temp", "Data", "Node", "Buf", "Len", "Pos",
         "Key", "Res", "Flag", "Src", "Dst", "Info", "Cur", "Prev", "Next", "Total", "Size",
         "Idx", "Num", "Entry", "Elem", "Obj", "Ref", "Pt", "Rec", "Sum"]
SHORT = ["i", "j", "k", "n", "m", "p", "q", "x", "y", "z", "ii", "jj", "kk", "idx", "cnt", "nn"]
STRING_TEXTS = ["Error", "none", "done", "Value", "OK", "unknown", "%s: %d", " ", "-", "<>",
                "default", "missing file", "Cannot read", "yes", "TEXT"]
OPERATORS = {":=", "=", "<>", "<", ">", "<=", ">=", "+", "-", "*", "/", "+=", "-=", "*=", "/="}


def join_tokens(tokens, gaps):
    """The text of TOKENS (with columns) where gap k (before token k+1) is GAPS[k]."""
    out = [tokens[0].text]
    for k in range(1, len(tokens)):
        out.append(gaps[k - 1])
        out.append(tokens[k].text)
    return "".join(out)


def same_code(a, b):
    """Whether the lines A and B hold the same tokens, comments aside."""
    return [t.text for t in code_texts(a)] == [t.text for t in code_texts(b)]


def edit_layout(lines, rng):
    frag = Frag(lines)
    # One style for the whole copy, as a programmer or a formatter would have it.
    indent_unit = rng.choice(["  ", "   ", "    ", "\t", ""])
    shift = rng.choice([-2, 2, 4, 0])
    spaced_ops = rng.random() < 0.5
    spaced_commas = rng.random() < 0.5
    space_before_paren = rng.random() < 0.3
    levels = sorted({len(indent_of(l).expandtabs(8)) for l, ts in zip(lines, frag.by_line) if ts})
    out = []
    for line, ts in zip(lines, frag.by_line):
        if not ts:
            out.append("" if rng.random() < 0.5 else line)
            continue
        gaps = []
        for k in range(1, len(ts)):
            a, b = ts[k - 1], ts[k]
            old = line[a.end:b.start]
            if a.kind in ("ident", "keyword", "number") and b.kind in ("ident", "keyword", "number", "string", "char"):
                gap = " "
            elif b.kind == "lcomment":
                gap = " " if old else ""
            elif a.text in OPERATORS or b.text in OPERATORS:
                gap = " " if spaced_ops else ""
                if b.text == "-" and a.kind not in ("ident", "number") and a.text != ")":
                    gap = old if old else " "  # a sign: keep
            elif a.text == ",":
                gap = " " if spaced_commas else ""
            elif b.text == "(" and a.kind in ("ident", "keyword"):
                gap = " " if space_before_paren and a.kind == "ident" else old[:1]
                if a.kind == "keyword":
                    gap = " "
            else:
                gap = old
            gaps.append(gap)
        body = join_tokens(ts, gaps)
        width = len(indent_of(line).expandtabs(8))
        level = levels.index(width) if width in levels else 0
        if indent_unit == "":
            new_indent = " " * max(0, width + shift)
        else:
            new_indent = indent_unit * (level + (1 if shift > 0 else 0))
        new = new_indent + body
        if not same_code([line], [new]):
            new = line
        out.append(new)
    if out == lines or not same_code(lines, out):
        return None
    return out


def edit_case(lines, rng):
    frag = Frag(lines)
    style = rng.choice(["keywords-upper", "keywords-capital", "idents-lower", "idents-upper",
                        "some-words", "some-words"])
    words = sorted({t.text.lower() for ts in frag.code_by_line for t in ts
                    if t.kind in ("keyword", "ident") and not t.text.startswith("&")})
    if style == "some-words":
        chosen = set(rng.sample(words, min(len(words), rng.randint(1, 3))))
    else:
        chosen = set(words)

    def recase(t):
        low = t.text.lower()
        if low not in chosen or t.kind not in ("keyword", "ident"):
            return t.text
        is_kw = t.kind == "keyword" or low in CASE_WORDS
        if style == "keywords-upper":
            return t.text.upper() if is_kw else t.text
        if style == "keywords-capital":
            return t.text.capitalize() if is_kw else t.text
        if style == "idents-lower":
            return t.text.lower() if not is_kw else t.text
        if style == "idents-upper":
            return t.text.upper() if not is_kw else t.text
        # some-words: flip between lower case and another form
        if t.text == low:
            return low.capitalize() if len(low) > 1 else low.upper()
        return low

    out = []
    for line, ts in zip(lines, frag.by_line):
        pieces, pos = [], 0
        for t in ts:
            if is_code(t):
                pieces.append(line[pos:t.start])
                pieces.append(recase(t))
                pos = t.end
        pieces.append(line[pos:])
        out.append("".join(pieces))
    if out == lines:
        return None
    return out


def edit_comments(lines, rng):
    frag = Frag(lines)
    code_lines = frag.code_lines()
    out = list(lines)
    # Trailing comments on two or three lines.
    trailing = rng.sample(code_lines, min(len(code_lines), rng.randint(2, 3)))
    for ln in trailing:
        if any(t.kind == "lcomment" for t in frag.by_line[ln]):
            # change the text of the comment that is there
            t = [t for t in frag.by_line[ln] if t.kind == "lcomment"][-1]
            out[ln] = lines[ln][:t.start] + "// " + rng.choice(COMMENT_TEXTS)
        else:
            out[ln] = lines[ln].rstrip() + " // " + rng.choice(COMMENT_TEXTS)
    # A comment line in the middle.
    at = pick_middle(code_lines, len(lines), rng)
    text = rng.choice(COMMENT_TEXTS)
    comment = "{ " + text + " }" if rng.random() < 0.7 else "(* " + text + " *)"
    out.insert(at, indent_of(lines[at]) + comment)
    return out


def edit_split(lines, rng):
    """Split one statement over two lines, or join two short statements on one line."""
    frag = Frag(lines)
    choices = []
    for ln, ts in enumerate(frag.code_by_line):
        if any(t.kind == "lcomment" for t in frag.by_line[ln]) or not ts:
            continue
        # split after ':=' or ',', or before 'and', 'or' or '+' (not at the line's ends)
        for k in range(1, len(ts) - 2):
            if ts[k].text in (":=", ",") or ts[k + 1].text.lower() in ("and", "or", "+"):
                choices.append(("split", ln, ts[k].end))
        if ln + 1 < len(lines) and frag.simple_statement(ln) and frag.simple_statement(ln + 1):
            if len(lines[ln].strip()) + len(lines[ln + 1].strip()) <= 60 and \
                    not any(t.kind == "lcomment" for t in frag.by_line[ln + 1]):
                choices.append(("join", ln, None))
    if not choices:
        return None
    ln = pick_middle(sorted({c[1] for c in choices}), len(lines), rng)
    if ln is None:
        return None
    op, ln, cut = rng.choice([c for c in choices if c[1] == ln])
    out = list(lines)
    if op == "split":
        head, tail = lines[ln][:cut].rstrip(), lines[ln][cut:].strip()
        out[ln:ln + 1] = [head, indent_of(lines[ln]) + "  " + tail]
    else:
        out[ln:ln + 2] = [lines[ln].rstrip() + " " + lines[ln + 1].strip()]
    return out


def new_name(old, taken, rng):
    for _ in range(100):
        if len(old) <= 2 and old.islower():
            cand = rng.choice(SHORT)
        else:
            w = rng.choice(WORDS)
            r = rng.random()
            if len(old) > 1 and old[0] in "FA" and old[1].isupper():
                cand = old[0] + w                  # a field or a parameter
            elif r < 0.4:
                cand = old + rng.choice(["2", "1", "Tmp", "X", "New", "Val"])
            else:
                cand = w if old[0].isupper() else w[0].lower() + w[1:]
        low = cand.lower()
        if low not in taken and low not in RESERVED and low not in DIRECTIVES and low not in BUILTINS:
            return cand
    return old + "Renamed"


def edit_rename(lines, rng, count=None):
    frag = Frag(lines)
    cands = rename_candidates(frag)
    if not cands:
        return None
    count = min(count or rng.randint(1, 3), len(cands))
    # The names used most are the likeliest to be renamed: drawn by their number of uses.
    uses = Counter(t.text.lower() for t in frag.idents())
    chosen = []
    while len(chosen) < count:
        rest = [c for c in cands if c not in chosen]
        chosen.append(rng.choices(rest, weights=[uses[c] for c in rest])[0])
    taken = {t.text.lower() for t in frag.tokens if t.kind in ("ident", "keyword")}
    mapping = {}
    for low in chosen:
        original = next(t.text for t in frag.idents() if t.text.lower() == low)
        name = new_name(original, taken, rng)
        taken.add(name.lower())
        mapping[low] = name
    return replace_tokens(lines, frag, lambda t: mapping.get(t.text.lower()) if t.kind == "ident" else None)


def replace_tokens(lines, frag, fn):
    out = []
    for line, ts in zip(lines, frag.by_line):
        pieces, pos = [], 0
        for t in ts:
            new = fn(t) if is_code(t) else None
            if new is not None:
                pieces.append(line[pos:t.start])
                pieces.append(new)
                pos = t.end
        pieces.append(line[pos:])
        out.append("".join(pieces))
    return out


def other_digit(d, digits, rng):
    return rng.choice([c for c in digits if c != d.upper() and c != d.lower()])


def new_literal(t, rng):
    s = t.text
    if t.kind == "string":
        inner = s[1:-1]
        r = rng.random()
        if inner == "" or r < 0.4:
            repl = rng.choice([x for x in STRING_TEXTS if x != inner])
        elif r < 0.7:
            repl = inner + rng.choice(["!", " ", "s", "2", "..."])
        else:
            # one character changed, never one of a doubled quote
            places = [k for k, ch in enumerate(inner) if ch != "'"]
            if places:
                k = rng.choice(places)
                repl = inner[:k] + ("x" if inner[k] != "x" else "y") + inner[k + 1:]
            else:
                repl = rng.choice(STRING_TEXTS)
        return "'" + repl + "'"
    if t.kind == "char":
        body = s[1:]
        if body[0] == "$":
            return "#$" + body[1:-1] + other_digit(body[-1], "0123456789ABCDEF", rng)
        if body[0] in "%&":
            return s[:-1] + ("1" if s[-1] == "0" else "0")
        code = int(body)
        return "#" + str(rng.choice([c for c in (0, 9, 10, 13, 27, 32, 39, 65) if c != code]))
    # number
    if s[0] == "$":
        return s[:-1] + other_digit(s[-1], "0123456789ABCDEF" if not s[-1].islower() else "0123456789abcdef", rng)
    if s[0] == "&":
        return s[:-1] + other_digit(s[-1], "01234567", rng)
    if s[0] == "%":
        return s[:-1] + ("1" if s[-1] == "0" else "0")
    if "." in s or "e" in s.lower():
        m = re.match(r"([0-9]+)(.*)", s)
        return str(int(m.group(1)) + rng.randint(1, 9)) + m.group(2)
    n = int(s)
    if n == 0:
        return str(rng.choice([1, 2, 10]))
    return str(rng.choice([n + 1, n + rng.randint(2, 10), n * 2, max(0, n - 1) if n > 1 else n + 3]))


def edit_literals(lines, rng):
    frag = Frag(lines)
    if not frag.literals():
        return None

    def fn(t):
        if t.kind not in LITERAL_KINDS:
            return None
        for _ in range(10):
            new = new_literal(t, rng)
            if new != t.text:
                return new
        return None
    return replace_tokens(lines, frag, fn)


def statement_names(frag):
    names = rename_candidates(frag)
    spelled = {}
    for t in frag.idents():
        spelled.setdefault(t.text.lower(), t.text)
    return [spelled[n] for n in names] or ["I"]


def new_statement(frag, rng):
    v = rng.choice(statement_names(frag))
    templates = ["Inc({v});", "{v} := {v} + 1;", "if {v} = nil then Exit;", "{v} := 0;",
                 "Result := {v};", "WriteLn('{w}');", "Assert({v} <> nil);", "Dec({v});",
                 "if not Assigned({v}) then Exit;", "{v} := nil;", "DebugLn('{w}');"]
    return rng.choice(templates).format(v=v, w=rng.choice(STRING_TEXTS))


def pick_middle(cands, n, rng):
    """One of the line indices CANDS of a fragment of N lines: in its middle half where
    there is one, else anywhere but on its first and last line."""
    middle = [c for c in cands if (n - 1) / 4 <= c <= 3 * (n - 1) / 4]
    inner = [c for c in cands if 1 <= c <= n - 2]
    return rng.choice(middle or inner) if middle or inner else None


def op_insert(lines, rng, avoid=()):
    frag = Frag(lines)
    points = [ln for ln in frag.code_lines() if frag.insert_point(ln) and ln not in avoid]
    at = pick_middle(points, len(lines), rng)
    if at is None:
        return None
    ts = frag.code_by_line[at]
    if ts[0].text.lower() in ("end", "until"):
        prev_ln = max(k for k in range(at) if frag.code_by_line[k])
        indent = indent_of(lines[prev_ln])
        if frag.code_by_line[prev_ln][-1].text.lower() != ";":
            indent += "  "
    else:
        indent = indent_of(lines[at])
    out = list(lines)
    out.insert(at, indent + new_statement(frag, rng))
    return out, at


def op_delete(lines, rng, avoid=()):
    frag = Frag(lines)
    cands = [ln for ln in frag.code_lines() if frag.simple_statement(ln) and ln not in avoid]
    at = pick_middle(cands, len(lines), rng)
    if at is None:
        return None
    out = list(lines)
    del out[at]
    return out, at


def op_change(lines, rng, avoid=()):
    frag = Frag(lines)
    cands = [ln for ln in frag.code_lines() if frag.simple_statement(ln) and ln not in avoid]
    at = pick_middle(cands, len(lines), rng)
    if at is None:
        return None
    ts = frag.code_by_line[at]
    line = lines[at]
    names = statement_names(frag)
    for _ in range(20):
        assign = [k for k, t in enumerate(ts) if t.text == ":="]
        if assign and rng.random() < 0.7:
            k = assign[0]
            rhs = rng.choice(["{v}", "{v} + 1", "0", "nil", "not {v}", "{v} - 1", "''", "-1",
                              "Length({v})", "{v} div 2", "Ord({v})"])
            new = line[:ts[k].end] + " " + rhs.format(v=rng.choice(names)) + ";"
        else:
            new = indent_of(line) + new_statement(frag, rng)
        if normal(new) != normal(line):
            out = list(lines)
            out[at] = new
            return out, at
    return None


SINGLE_OPS = {"insert": op_insert, "delete": op_delete, "change": op_change}


def edit_single(name):
    def edit(lines, rng):
        r = SINGLE_OPS[name](lines, rng)
        return r[0] if r else None
    return edit


def edit_two(lines, rng):
    """Two single-line edits at different places: the second keeps off the line of the
    first and its neighbours."""
    ops = [rng.choice(list(SINGLE_OPS)) for _ in range(2)]
    r = SINGLE_OPS[ops[0]](lines, rng)
    if not r:
        return None
    once, at = r
    r = SINGLE_OPS[ops[1]](once, rng, avoid=set(range(at - 1, at + 2)))
    return r[0] if r else None


def edit_rename_literals(lines, rng):
    once = edit_rename(lines, rng)
    if once is None:
        return None
    return edit_literals(once, rng)


def edit_rename_insert(lines, rng):
    once = edit_rename(lines, rng)
    if once is None:
        return None
    r = op_insert(once, rng)
    return r[0] if r else None


EDITS = {
    "layout": edit_layout,
    "case": edit_case,
    "comments": edit_comments,
    "split": edit_split,
    "rename": edit_rename,
    "literals": edit_literals,
    "rename+literals": edit_rename_literals,
    "insert": edit_single("insert"),
    "delete": edit_single("delete"),
    "change": edit_single("change"),
    "two-edits": edit_two,
    "rename+insert": edit_rename_insert,
}


def edit_rng(seed, kind, path, first):
    return random.Random(f"{seed}/{kind}/{path}/{first}")


def mutate(kind, lines, seed, path, first):
    return EDITS[kind](list(lines), edit_rng(seed, kind, path, first))


# ---------------------------------------------------------------------------------------
# Checks of an edit: the copy differs from the fragment in the way its kind says.

def code_texts(lines):
    return [t for t in lex("\n".join(lines))[0] if is_code(t)]


def check_edit(kind, before, after):
    """A message when AFTER is not what edit KIND should make of BEFORE, else None."""
    if after == before:
        return "the copy equals the fragment"
    a, b = code_texts(before), code_texts(after)
    ta, tb = [t.text for t in a], [t.text for t in b]
    if kind == "layout" and ta != tb:
        return "layout changed the tokens"
    if kind == "case" and ([x.lower() for x in ta] != [x.lower() for x in tb] or ta == tb):
        return "case changed more than letter case, or nothing"
    if kind in ("comments", "split") and ta != tb:
        return kind + " changed the code"
    if kind == "comments" and [normal(l) for l in before] == [normal(l) for l in after]:
        return "comments left every line as it was"
    if kind == "split" and len(after) == len(before):
        return "split neither split nor joined a line"
    if kind in ("rename", "literals", "rename+literals"):
        if len(ta) != len(tb):
            return kind + " changed the number of tokens"
        diff = [(x, y) for x, y in zip(a, b) if x.text != y.text]
        if any(x.kind != y.kind for x, y in diff):
            return kind + " changed a token's kind"
        allowed = {"rename": ("ident",), "literals": LITERAL_KINDS,
                   "rename+literals": ("ident",) + LITERAL_KINDS}[kind]
        if any(x.kind not in allowed for x, _ in diff):
            return kind + " changed a token it should keep"
        if "literals" in kind and any(x.text == y.text for x, y in zip(a, b) if x.kind in LITERAL_KINDS):
            return kind + " left a literal as it was"
        mapping = {}
        for x, y in diff:
            if x.kind == "ident" and mapping.setdefault(x.text.lower(), y.text.lower()) != y.text.lower():
                return "rename is not consistent"
        renamed = {x.text.lower() for x, _ in diff if x.kind == "ident"}
        if any(x.kind == "ident" and x.text.lower() in renamed and x.text == y.text for x, y in zip(a, b)):
            return "rename left an occurrence"
        if "rename" in kind and not 1 <= len(renamed) <= 3:
            return "rename renamed %d names" % len(renamed)
    grow = {"insert": 1, "delete": -1, "change": 0, "rename+insert": 1}
    if kind in grow and len(after) - len(before) != grow[kind]:
        return kind + " changed the number of lines by %d" % (len(after) - len(before))
    if kind in ("insert", "delete", "two-edits"):
        if [normal(l) for l in before if normal(l)] == [normal(l) for l in after if normal(l)]:
            return kind + " changed no line"
    if kind == "change" and sum(normal(x) != normal(y) for x, y in zip(before, after)) != 1:
        return "change did not change exactly one line"
    return None


# ---------------------------------------------------------------------------------------
# Choosing fragments, kinds and hosts

def applicable(kind, lines, seed, path, first):
    return mutate(kind, lines, seed, path, first) is not None


def window_keys(norm_lines, size=4):
    return [tuple(norm_lines[k:k + size]) for k in range(len(norm_lines) - size + 1)]


def select(seed, corpus):
    rng = random.Random(seed)
    sources = {}
    order = list(corpus)
    rng.shuffle(order)
    want = len(KINDS) * PER_KIND
    cands = []          # (path, first, last) 0-based
    print("make_mutants: drawing fragments ...", file=sys.stderr)
    for path in order:
        if len(cands) >= want * 3:
            break
        src = Source(path)
        if src.marker is None or not src.clean:
            continue
        frags = fragment_candidates(src)
        if not frags:
            continue
        # a length first, so that long fragments are as frequent as short ones
        length = rng.choice(sorted({b - a + 1 for a, b in frags}))
        first, last = rng.choice([f for f in frags if f[1] - f[0] + 1 == length])
        cands.append((path, first, last))
        sources[path] = src
    # Leave out fragments that share a run of four lines (blanks and case ignored) with
    # another place of the corpus, also a run that reaches into the lines around them, so
    # that their copy has one clear original.
    def windows(path, first, last):
        lines = sources[path].lines
        before = [x for x in map(normal, lines[max(0, first - 20):first]) if x][-3:]
        inside = [x for x in map(normal, lines[first:last + 1]) if x]
        after = [x for x in map(normal, lines[last + 1:last + 21]) if x][:3]
        return window_keys(before + inside + after)

    wanted = {}
    for c in cands:
        for key in windows(*c):
            wanted[key] = 0
    heads = {k[0] for k in wanted}
    print("make_mutants: checking that fragments are unique ...", file=sys.stderr)
    for path in corpus:
        with open(path, "rb") as f:
            norm = [normal(l) for l in f.read().decode("latin-1").split("\n")]
        norm = [x for x in norm if x]
        for k in range(len(norm) - 3):
            if norm[k] in heads:
                key = tuple(norm[k:k + 4])
                if key in wanted:
                    wanted[key] += 1
    unique = [c for c in cands if all(wanted[key] == 1 for key in windows(*c))]
    print(f"make_mutants: {len(unique)} of {len(cands)} fragments are unique", file=sys.stderr)
    # Kinds in turn, each taking the next unused fragment it can edit.
    chosen = {k: [] for k in KINDS}
    used = set()
    pos = {k: 0 for k in KINDS}
    for _ in range(PER_KIND):
        for kind in KINDS:
            while True:
                if pos[kind] >= len(unique):
                    sys.exit(f"make_mutants: too few fragments for kind {kind}")
                frag = unique[pos[kind]]
                pos[kind] += 1
                if frag in used:
                    continue
                lines = sources[frag[0]].lines[frag[1]:frag[2] + 1]
                if applicable(kind, lines, seed, frag[0], frag[1] + 1):
                    chosen[kind].append(frag)
                    used.add(frag)
                    break
    # Hosts: other files with a marker, one copy each, never a file a fragment comes from.
    taken = {f[0] for f in used}
    rows = []
    pool = [p for p in order if p not in taken]
    rng.shuffle(pool)
    for kind in KINDS:
        for path, first, last in chosen[kind]:
            while True:
                host = pool.pop()
                src = Source(host)
                if src.marker is None or not src.clean:
                    continue
                points = host_points(src)
                if points:
                    break
            rows.append((kind, path, first + 1, last + 1, host, rng.choice(points) + 1))
    return rows


def write_fragments(path, rows, seed):
    with open(path, "w", encoding="utf-8", errors="surrogateescape") as f:
        f.write(f"# Fragments of the mutation benchmark, drawn by make_mutants.py --reselect --seed {seed}.\n")
        f.write("# kind\tfile\tfirst_line\tlast_line\thost_file\tinsert_before_line\n")
        for r in rows:
            f.write("\t".join(str(x) for x in r) + "\n")


def read_fragments(path):
    rows = []
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            kind, path, first, last, host, before = line.rstrip("\n").split("\t")
            rows.append((kind, path, int(first), int(last), host, int(before)))
    return rows


# ---------------------------------------------------------------------------------------
# Building the benchmark

def build(rows, out, seed, corpus):
    out = os.path.abspath(out)
    tree = os.path.join(out, "tree")
    jtree = os.path.join(out, "jscpd-tree")
    for d in (tree, jtree):
        if os.path.isdir(d):
            shutil.rmtree(d)
    os.makedirs(out, exist_ok=True)
    problems = []
    hosts, sources = set(), set()
    truth = []
    replaced = {}
    for kind, path, first, last, host, before in rows:
        if host in hosts or host in sources or path in hosts:
            problems.append(f"{host}: a host twice, or host and source at once")
        hosts.add(host)
        sources.add(path)
        src = Source(path)
        lines = src.lines[first - 1:last]
        frag = Frag(lines)
        if not MIN_LINES <= len(lines) <= MAX_LINES or len(frag.code_lines()) < MIN_CODE_LINES:
            problems.append(f"{path}:{first}-{last}: not a fragment of {MIN_LINES}-{MAX_LINES} lines "
                            f"with {MIN_CODE_LINES} code lines")
        if src.marker is None or first - 1 <= src.marker or any("{$" in l for l in lines):
            problems.append(f"{path}:{first}-{last}: before the marker or with a directive")
        copy = mutate(kind, lines, seed, path, first)
        if copy is None:
            problems.append(f"{path}:{first}-{last}: no {kind} edit possible")
            continue
        msg = check_edit(kind, lines, copy)
        if msg:
            problems.append(f"{path}:{first}-{last} ({kind}): {msg}")
        hsrc = Source(host)
        if hsrc.marker is None or before - 1 <= hsrc.marker:
            problems.append(f"{host}:{before}: insertion point not after the marker")
        eol = "\r" if hsrc.crlf else ""
        copy = [l.rstrip("\r") + eol for l in copy]
        at = before - 1
        new_lines = hsrc.lines[:at] + [eol] + copy + [eol] + hsrc.lines[at:]
        target = os.path.join(tree, host.lstrip("/"))
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as f:
            f.write("\n".join(new_lines).encode("latin-1"))
        replaced[host] = target
        truth.append((kind, path, first, last, target, at + 2, at + 1 + len(copy)))
        # Read back what was written: the copy stands where the truth says.
        with open(target, "rb") as f:
            back = f.read().decode("latin-1").split("\n")
        if back[at + 1:at + 1 + len(copy)] != copy:
            problems.append(f"{target}: the copy is not at lines {at + 2}-{at + 1 + len(copy)}")
    if problems:
        for p in problems:
            print("make_mutants: " + p, file=sys.stderr)
        sys.exit(1)
    listed = [replaced.get(p, p) for p in corpus]
    with open(os.path.join(out, "files.lst"), "w", encoding="utf-8", errors="surrogateescape") as f:
        f.write("".join(p + "\n" for p in listed))
    with open(os.path.join(out, "truth.tsv"), "w", encoding="utf-8", errors="surrogateescape") as f:
        f.write("kind\toriginal\tfirst_line\tlast_line\tcopy\tcopy_first_line\tcopy_last_line\n")
        for r in truth:
            f.write("\t".join(str(x) for x in r) + "\n")
    for orig, p in zip(corpus, listed):
        link = os.path.join(jtree, orig.lstrip("/"))
        os.makedirs(os.path.dirname(link), exist_ok=True)
        os.symlink(p, link)
    counts = Counter(r[0] for r in truth)
    print(f"make_mutants: {len(truth)} copies in {out} ("
          + ", ".join(f"{k} {counts[k]}" for k in KINDS) + ")", file=sys.stderr)


def main():
    ap = argparse.ArgumentParser(description="Builds the mutation benchmark.")
    ap.add_argument("out", help="output folder, e.g. bench/out/mutation")
    ap.add_argument("--seed", type=int, default=18)
    ap.add_argument("--reselect", action="store_true",
                    help="draw fragments, kinds and hosts anew and rewrite the fragment list")
    ap.add_argument("--fragments", default=FRAGMENTS_TSV,
                    help="the fragment list (default: fragments.tsv beside this script)")
    args = ap.parse_args()
    corpus = list_corpus()
    if args.reselect or not os.path.exists(args.fragments):
        rows = select(args.seed, corpus)
        write_fragments(args.fragments, rows, args.seed)
    rows = read_fragments(args.fragments)
    known = set(corpus)
    missing = [r for r in rows if r[1] not in known or r[4] not in known]
    if missing:
        sys.exit(f"make_mutants: {len(missing)} files of fragments.tsv are not in the corpus "
                 f"(first: {missing[0][1]}); run with --reselect")
    build(rows, args.out, args.seed, corpus)


if __name__ == "__main__":
    main()

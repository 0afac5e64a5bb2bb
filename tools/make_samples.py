#!/usr/bin/env python3
"""Makes the bundled sample question files.

Reads the UTF-8 sources in tools/samples/ and writes the game's question files
(code page 932, CR LF line ends) into assets/samples/:

    python3 tools/make_samples.py [source folder] [output folder]

Source layout: lines starting with "//" before the title are copied as comment
lines; the first other non-empty line is the title; after it, questions are
blocks of exactly six lines (question, correct answer, four wrong answers)
separated by empty lines.

The written file holds the comment lines, the title line and the records, and
nothing else. Every rule the game and its screen depend on is checked, and the
script stops with a message naming the file and line at the first breach, so a
broken sample is never written.
"""

import sys
from pathlib import Path

ENCODING = "cp932"
MIN_QUESTIONS = 30
QUESTION_BYTES = 120   # the screen shows three rows of 40 bytes
ROW_BYTES = 40
ANSWER_BYTES = 36      # one answer row, after the "１：" prefix
TITLE_BYTES = 30       # the slot title adds "（NN問）" and holds 46 bytes
LINE_BYTES = 255       # longer lines are split by the reader
NAMES = ("geography", "history", "science")


class SampleError(Exception):
    pass


def encode(text, where):
    try:
        data = text.encode(ENCODING)
    except UnicodeEncodeError as e:
        raise SampleError(f"{where}: {text[e.start:e.end]!r} (U+{ord(text[e.start]):04X}) "
                          f"has no code page 932 form") from None
    # Some characters map onto the code of another one (for example U+00A5
    # onto "\"); only a character that comes back unchanged is what the
    # author wrote.
    if data.decode(ENCODING) != text:
        raise SampleError(f"{where}: {text!r} does not survive code page 932 unchanged")
    if any(b < 0x20 or b == 0x7F for b in data):
        raise SampleError(f"{where}: control character in {text!r}")
    if "\\" in text:
        raise SampleError(f"{where}: a backslash shows as a yen sign on Japanese screens: {text!r}")
    return data


def lead_byte_offsets(text):
    """Byte offsets at which the characters of text start in code page 932."""
    offsets, pos = [], 0
    for ch in text:
        offsets.append((pos, len(ch.encode(ENCODING))))
        pos += offsets[-1][1]
    return offsets


def check_line(text, where, kind):
    if text != text.strip():
        raise SampleError(f"{where}: leading or trailing blank in {kind} {text!r}")
    if not text:
        raise SampleError(f"{where}: empty {kind}")
    data = encode(text, where)
    if data.startswith(b"/"):
        raise SampleError(f"{where}: {kind} starts with '/' and would be read as a comment: {text!r}")
    return data


def check_question(text, where):
    data = check_line(text, where, "question")
    if len(data) > QUESTION_BYTES:
        raise SampleError(f"{where}: question is {len(data)} bytes, at most {QUESTION_BYTES}: {text!r}")
    # The screen cuts the question every 40 bytes; a double-byte character
    # across a cut would show as two broken halves.
    for start, size in lead_byte_offsets(text):
        if size == 2 and (start + 1) % ROW_BYTES == 0:
            raise SampleError(f"{where}: the character at byte {start + 1} is cut between two rows: {text!r}")


def check_answer(text, where):
    data = check_line(text, where, "answer")
    if len(data) > ANSWER_BYTES:
        raise SampleError(f"{where}: answer is {len(data)} bytes, at most {ANSWER_BYTES}: {text!r}")


def parse_source(path):
    lines = path.read_text(encoding="utf-8").splitlines()
    comments, title, records, block = [], None, [], []
    for number, raw in enumerate(lines, 1):
        where = f"{path}:{number}"
        if "\t" in raw or "\r" in raw:
            raise SampleError(f"{where}: tab or carriage return in the source")
        if title is None:
            if raw.startswith("//"):
                encode(raw, where)
                comments.append(raw)
            elif raw.strip():
                data = check_line(raw, where, "title")
                if len(data) > TITLE_BYTES:
                    raise SampleError(f"{where}: title is {len(data)} bytes, at most {TITLE_BYTES}")
                title = raw
            continue
        if raw.startswith("/"):
            raise SampleError(f"{where}: a line starting with '/' after the title would be read as a comment "
                              f"and break the six-line records; comments belong before the title")
        if raw.strip():
            block.append((number, raw))
            continue
        if block:
            records.append(block)
            block = []
    if block:
        records.append(block)
    if not comments:
        raise SampleError(f"{path}: no comment header line before the title")
    if title is None:
        raise SampleError(f"{path}: no title line")

    questions, seen = [], {}
    for block in records:
        first = f"{path}:{block[0][0]}"
        if len(block) != 6:
            raise SampleError(f"{first}: a question has {len(block)} lines, not 6")
        (qline, question), *answers = block
        check_question(question, f"{path}:{qline}")
        for number, answer in answers:
            check_answer(answer, f"{path}:{number}")
        texts = [a for _, a in answers]
        if len(set(texts)) != 5:
            raise SampleError(f"{first}: two answers are the same: {texts}")
        if question in seen:
            raise SampleError(f"{first}: the question of line {seen[question]} again")
        seen[question] = block[0][0]
        questions.append([question] + texts)
    if len(questions) < MIN_QUESTIONS:
        raise SampleError(f"{path}: {len(questions)} questions, at least {MIN_QUESTIONS} wanted")
    return comments, title, questions


def render(comments, title, questions):
    lines = comments + [title] + [line for q in questions for line in q]
    return b"".join(line.encode(ENCODING) + b"\r\n" for line in lines)


def examine(data):
    """Reads a written file with the game's own line rules and returns
    (title, question count); (None, 0) when the game would reject it."""
    text = data.replace(b"\r", b"").split(b"\x1a", 1)[0]
    lines, pos = [], 0
    while pos < len(text):
        end = text.find(b"\n", pos)
        end = len(text) if end < 0 else end
        if end - pos > LINE_BYTES:
            lines.append(text[pos:pos + LINE_BYTES])
            pos += LINE_BYTES
        else:
            lines.append(text[pos:end])
            pos = end + 1
    content = [line for line in lines if line and not line.startswith(b"/")]
    if len(content) < 2 or (len(content) - 1) % 6:
        return None, 0
    return content[0], (len(content) - 1) // 6


def main(argv):
    root = Path(__file__).resolve().parent.parent
    source_dir = Path(argv[1]) if len(argv) > 1 else root / "tools" / "samples"
    output_dir = Path(argv[2]) if len(argv) > 2 else root / "assets" / "samples"
    try:
        made = []
        for name in NAMES:
            comments, title, questions = parse_source(source_dir / f"{name}.txt")
            data = render(comments, title, questions)
            got_title, got_count = examine(data)
            if got_title != title.encode(ENCODING) or got_count != len(questions):
                raise SampleError(f"{name}: the written file reads back as {got_title!r} with {got_count} questions")
            made.append((name, title, len(questions), data))
    except (SampleError, OSError) as e:
        print(f"make_samples: {e}", file=sys.stderr)
        return 1
    output_dir.mkdir(parents=True, exist_ok=True)
    for name, title, count, data in made:
        (output_dir / f"{name}.txt").write_bytes(data)
        print(f"{output_dir / (name + '.txt')}: {title}（{count}問）")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

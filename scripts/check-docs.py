#!/usr/bin/env python3
# SPDX-License-Identifier: LGPL-2.1-or-later
"""Checks the generated API documentation: the front page carries the
tutorial and links to every topic page and the examples, and no link of any
page points to a missing file or anchor. With a .qch file, checks that it is
a Qt help database.

Usage: check-docs.py <html directory> [<qch file>]"""

import html.parser
import os
import re
import sys
import urllib.parse

TOPIC_PAGES = ["using.html", "typing.html", "threads.html", "currencies.html", "languages.html", "examples.html"]
EXAMPLE_PAGES = ["usage_8cpp-example.html", "app_8cpp-example.html"]
FRONT_PAGE_PHRASE = "Velmora is a shared C++ library on Qt 6"
MINIMUM_WORDS = 200


class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.links = []
        self.anchors = set()
        self.words = []
        self._skip = 0

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag in ("script", "style"):
            self._skip += 1
        for name in ("id", "name"):
            if attrs.get(name):
                self.anchors.add(attrs[name])
        for name in ("href", "src"):
            if attrs.get(name):
                self.links.append(attrs[name])

    def handle_endtag(self, tag):
        if tag in ("script", "style") and self._skip:
            self._skip -= 1

    def handle_data(self, data):
        if not self._skip:
            self.words.extend(data.split())


def parse(path):
    page = Page()
    with open(path, encoding="utf-8") as f:
        page.feed(f.read())
    return page


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__)
        return 2
    directory = sys.argv[1]
    problems = []
    pages = {}
    for name in sorted(os.listdir(directory)):
        if name.endswith(".html"):
            pages[name] = parse(os.path.join(directory, name))

    front = pages.get("index.html")
    if front is None:
        print("no index.html in " + directory)
        return 1
    text = " ".join(front.words)
    if FRONT_PAGE_PHRASE not in text:
        problems.append("index.html does not carry the introduction (%r)" % FRONT_PAGE_PHRASE)
    if len(front.words) < MINIMUM_WORDS:
        problems.append("index.html has %d words, fewer than %d" % (len(front.words), MINIMUM_WORDS))
    front_targets = {urllib.parse.urlsplit(link).path for link in front.links}
    for topic in TOPIC_PAGES:
        if topic not in front_targets:
            problems.append("index.html does not link to " + topic)
    example_targets = {urllib.parse.urlsplit(link).path for link in pages.get("examples.html", Page()).links}
    for example in EXAMPLE_PAGES:
        if example not in example_targets:
            problems.append("examples.html does not link to " + example)

    checked = 0
    for name, page in pages.items():
        for link in page.links:
            parts = urllib.parse.urlsplit(link)
            if parts.scheme or link.startswith("//"):
                continue  # outside the documentation
            target = parts.path or name
            path = os.path.normpath(os.path.join(directory, urllib.parse.unquote(target)))
            checked += 1
            if not os.path.exists(path):
                problems.append("%s links to missing %s" % (name, link))
                continue
            if parts.fragment and target.endswith(".html"):
                anchors = pages[target].anchors if target in pages else parse(path).anchors
                if parts.fragment not in anchors:
                    problems.append("%s links to missing anchor %s" % (name, link))

    if len(sys.argv) == 3:
        with open(sys.argv[2], "rb") as f:
            if f.read(16) != b"SQLite format 3\x00":
                problems.append(sys.argv[2] + " is not a Qt help file")

    for problem in problems:
        print(problem)
    if problems:
        return 1
    print("front page of %d words, %d pages, %d links, all found" % (len(front.words), len(pages), checked))
    return 0


if __name__ == "__main__":
    sys.exit(main())

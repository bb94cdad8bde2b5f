#!/usr/bin/python3
"""Opens the workbooks nchi-batch writes in LibreOffice Calc (headless),
prints them to PDF and reads the PDF back as a user reads the printout:

- every stratum with data has a chart titled with its name (a title
  larger than the cells' text), and no chart says "Chart Title";
- a chart is never cut by a page break (its axis title is on the page of
  its title);
- the pages come in the order of the sheets, at most the number of sheets
  plus the number of charts;
- まとめ shows every stratum's name whole (a cell that is too narrow
  prints its text cut).

Run for the example project and, when it is there, for a delivered boring
folder. Arguments: the nchi-batch program, the example project's folder,
the folder of delivered sets (NCHI_DELIVERY_DIR instead when set). Exits 77 (skipped) when LibreOffice, poppler-utils or
openpyxl are missing (the test set-up installs libreoffice-calc-nogui)."""
import html
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

BATCH, EXAMPLES = sys.argv[1:3]
DELIVERY = os.environ.get("NCHI_DELIVERY_DIR") or sys.argv[3]
SHEETS = ["一覧", "まとめ", "度数分布", "地盤定数", "液状化", "土質試験", "データ"]
# a cold start of LibreOffice on a loaded two-core machine takes a minute
CONVERT_SECONDS = 300

for tool, package in (("soffice", "libreoffice-calc-nogui"), ("pdftotext", "poppler-utils"),
                      ("pdfinfo", "poppler-utils")):
    if not shutil.which(tool):
        print("SKIP: %s is not installed (apt install %s)" % (tool, package))
        sys.exit(77)
try:
    import openpyxl
except ImportError:
    print("SKIP: python3-openpyxl is not installed (apt install python3-openpyxl)")
    sys.exit(77)

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def batch(home, *args):
    env = dict(os.environ, HOME=home, QT_QPA_PLATFORM="offscreen")
    settings = os.path.join(home, "NCHISET.INI")
    if not os.path.exists(settings):
        open(settings, "wb").write(b"ExpSummary=1\r\nTabDcml=2\r\n")
    r = subprocess.run([BATCH, *args, "--settings", settings], env=env, capture_output=True)
    if r.returncode != 0:
        print(r.stderr.decode("utf-8", "replace"))
    return r.returncode


def to_pdf(book, tmp):
    """The workbook printed to PDF by LibreOffice with a profile of its own
    (a user's running LibreOffice and its settings stay out of it)."""
    profile = "file://" + os.path.join(tmp, "lo-profile")
    out = os.path.join(tmp, "pdf")
    try:
        r = subprocess.run(["soffice", "-env:UserInstallation=" + profile, "--headless", "--norestore",
                            "--convert-to", "pdf", "--outdir", out, book],
                           capture_output=True, timeout=CONVERT_SECONDS)
    except subprocess.TimeoutExpired:
        check(False, "%s: LibreOffice did not convert it within %d s" % (book, CONVERT_SECONDS))
        return None
    pdf = os.path.join(out, os.path.splitext(os.path.basename(book))[0] + ".pdf")
    check(r.returncode == 0 and os.path.exists(pdf),
          "%s: converted (%s)" % (book, r.stderr.decode("utf-8", "replace").strip()))
    return pdf if os.path.exists(pdf) else None


def pages_of(pdf):
    """Each page's words as (text, xMin, yMin, xMax, yMax)."""
    r = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True, check=True)
    pages = []
    for page in re.findall(r"<page .*?</page>", r.stdout.decode("utf-8"), re.S):
        pages.append([(html.unescape(m[4]), float(m[0]), float(m[1]), float(m[2]), float(m[3]))
                      for m in re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">'
                                          r"(.*?)</word>", page)])
    return pages


def lines_of(words):
    """The words of a page joined into lines (by their top), left to right."""
    rows = {}
    for w in words:
        rows.setdefault(round(w[2]), []).append(w)
    return [" ".join(w[0] for w in sorted(ws, key=lambda w: w[1])) for _, ws in sorted(rows.items())]


def check_printout(what, book, tmp):
    wb = openpyxl.load_workbook(book)
    strata = [r[0] for r in wb["まとめ"].iter_rows(min_row=2, values_only=True) if r[0]]
    charted = [r[0] for r in wb["まとめ"].iter_rows(min_row=2, values_only=True) if r[0] and r[1]]
    pdf = to_pdf(book, tmp)
    if not pdf:
        return
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, check=True).stdout.decode("utf-8")
    count = int(re.search(r"Pages:\s+(\d+)", info).group(1))
    pages = pages_of(pdf)
    check(count == len(pages), "%s: %d pages read of %d" % (what, len(pages), count))
    # the sheet of each page, by the name the page header carries
    sheet_of = []
    for words in pages:
        top = min((w[2] for w in words), default=0)
        names = [w[0] for w in words if abs(w[2] - top) < 2 and w[0] in SHEETS]
        sheet_of.append(names[0] if names else None)
    check(None not in sheet_of, "%s: every page names its sheet in the header (%s)" % (what, sheet_of))

    # a page per sheet and chart, but for 液状化, a row per test, and
    # 土質試験, a row per sample: a page holds at least 25 of their rows
    # (landscape, one page wide)
    long_pages = 0
    for long_sheet in ("液状化", "土質試験"):
        long_rows = wb[long_sheet].max_row
        pages_of_sheet = sheet_of.count(long_sheet)
        long_pages += pages_of_sheet
        check(pages_of_sheet <= long_rows // 25 + 1,
              "%s: %s of %d rows on %d pages" % (what, long_sheet, long_rows, pages_of_sheet))
    most = len(SHEETS) - 2 + len(charted)
    check(count - long_pages <= most, "%s: %d pages besides 液状化 and 土質試験, at most %d sheets and %d charts"
          % (what, count - long_pages, len(SHEETS) - 2, len(charted)))
    order = [SHEETS.index(s) for s in sheet_of if s]
    check(order == sorted(order) and set(order) == set(range(len(SHEETS))),
          "%s: the sheets in order, each printed (%s)" % (what, sheet_of))

    # chart titles: the words drawn larger than the cells' text, across
    # (the value axis title stands upright)
    # (the cells' text of the same sheet: other sheets print other sizes)
    heights = [w[4] - w[2] for words, sheet in zip(pages, sheet_of) if sheet == "度数分布" for w in words]
    usual = statistics.median(heights)
    titles = []
    for number, (words, sheet) in enumerate(zip(pages, sheet_of), 1):
        if sheet != "度数分布":
            continue
        big = [w for w in words if 1.3 * usual < w[4] - w[2] < 1.5 * (w[3] - w[1])]
        page_titles = lines_of(big)
        titles += page_titles
        axes = [w for w in words if w[0] == "Ｎ値"]
        check(len(axes) == len(page_titles),
              "%s page %d: %d chart titles, %d axes (a chart cut by the page)" % (what, number, len(page_titles), len(axes)))
    check(sorted(titles) == sorted(charted), "%s: chart titles %s, strata %s" % (what, titles, charted))
    check(not any("Chart Title" in " ".join(w[0] for w in words) for words in pages), "%s: no \"Chart Title\"" % what)

    # まとめ: every name whole on one of its lines
    summary = [line for words, sheet in zip(pages, sheet_of) if sheet == "まとめ" for line in lines_of(words)]
    cut = [n for n in strata if not any(line == n or line.startswith(n + " ") for line in summary)]
    check(not cut, "%s: まとめ prints these names cut or not at all: %s" % (what, cut))
    print("%s: %d pages, %d charts" % (what, count, len(charted)))


with tempfile.TemporaryDirectory() as tmp:
    project = os.path.join(tmp, "example")
    shutil.copytree(EXAMPLES, project)
    book = os.path.join(tmp, "example.xlsx")
    check(batch(tmp, os.path.join(project, "河川改修.TVG"), "--xlsx", book) == 0, "the example's workbook written")
    check_printout("example", book, tmp)

    delivered = os.path.join(DELIVERY, "18000134652001719")
    if os.path.isdir(delivered):
        book = os.path.join(tmp, "delivered.xlsx")
        # many strata with the delivered layer names (long ones among them):
        # the first twenty names in the files' order, each a stratum of its own
        layers = []
        data = os.path.join(delivered, "BORING", "DATA")
        for name in sorted(os.listdir(data)):
            if name.upper().startswith("BED") and name.upper().endswith(".XML"):
                text = open(os.path.join(data, name), encoding="utf-8").read()
                for layer in re.findall(r"<岩石土区分_岩石土名>(.*?)</岩石土区分_岩石土名>", text):
                    if layer.strip() not in layers:
                        layers.append(layer.strip())
        layers = layers[:20]
        groups = os.path.join(tmp, "groups.csv")
        open(groups, "w", encoding="utf-8").write("層名,地層名\n" + "".join('"%s","%s"\n' % (n, n) for n in layers))
        check(batch(tmp, "--from-delivery", delivered, "--save-project", os.path.join(tmp, "P.TVG"),
                    "--groups", groups, "--xlsx", book) == 0, "the delivered set's workbook written")
        check_printout("delivered set", book, tmp)
    else:
        print("SKIP (part): no delivered folder %s" % delivered)

print("%d failures" % len(failures) if failures else "ok")
sys.exit(1 if failures else 0)

#!/usr/bin/env python3
"""Writes the flash size table help pages of the sample data as MHTML: the page in
quoted-printable, the chip picture (the logo) as a base64 part."""
import base64
import quopri
import sys
from pathlib import Path

# Chip and flash size in Mbit; a Mbit holds about 60 s of 8 kHz SBC and 15 s of 16 kHz AD4.
ROWS = [("N2KW8Re", 2), ("N6C26JV", 4), ("N6C31KT", 8), ("N6C8LJV", 16), ("N6V73KT", 32), ("N6W40WN", 64)]
TEXTS = {
    "en": ("Flash Size Table", ["Chip", "Flash (Mbit)", "Sound at 8 kHz SBC (s)", "Sound at 16 kHz AD4 (s)"],
           "Times are approximate and leave room for the program and the sentence table."),
    "tw": ("快閃記憶體容量表", ["晶片", "快閃記憶體 (Mbit)", "8 kHz SBC 聲音長度 (秒)", "16 kHz AD4 聲音長度 (秒)"],
           "時間為約略值，已預留程式與語句表的空間。"),
    "cn": ("闪存容量表", ["芯片", "闪存 (Mbit)", "8 kHz SBC 声音长度 (秒)", "16 kHz AD4 声音长度 (秒)"],
           "时间为约略值，已预留程序与语句表的空间。"),
}
BOUNDARY = "----=_NextPart_01DA0000.TONEWRIGHT"


def page(language):
    title, heads, note = TEXTS[language]
    rows = "".join(f"<tr><td>{n}</td><td align=\"right\">{m}</td><td align=\"right\">{m * 60}</td>"
                   f"<td align=\"right\">{m * 15}</td></tr>\n" for n, m in ROWS)
    head = "".join(f"<th>{h}</th>" for h in heads)
    return (f"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
            f"<title>{title}</title></head><body>\n<table><tr><td><img src=\"size_files/logo.bmp\"></td>"
            f"<td><h2>{title}</h2></td></tr></table>\n"
            f"<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">\n<tr bgcolor=\"#dde4ff\">{head}</tr>\n{rows}</table>\n"
            f"<p>{note}</p>\n</body></html>\n")


def mhtml(language, logo):
    html = quopri.encodestring(page(language).encode("utf-8")).decode("ascii")
    picture = base64.encodebytes(logo).decode("ascii")
    return ("MIME-Version: 1.0\r\n"
            f"Content-Type: multipart/related; boundary=\"{BOUNDARY}\"; type=\"text/html\"\r\n\r\n"
            f"--{BOUNDARY}\r\nContent-Type: text/html; charset=\"utf-8\"\r\n"
            "Content-Transfer-Encoding: quoted-printable\r\n"
            f"Content-Location: file:///C:/Help/size_table_{language}.htm\r\n\r\n{html}\r\n"
            f"--{BOUNDARY}\r\nContent-Type: image/bmp\r\nContent-Transfer-Encoding: base64\r\n"
            "Content-Location: file:///C:/Help/size_files/logo.bmp\r\n\r\n"
            f"{picture}\r\n--{BOUNDARY}--\r\n")


def main(folder, logo_path):
    logo = Path(logo_path).read_bytes()
    for language in TEXTS:
        Path(folder, f"size_table_{language}.mht").write_bytes(mhtml(language, logo).encode("ascii"))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "data/help", sys.argv[2] if len(sys.argv) > 2 else "data/sys/logo.bmp")

#!/usr/bin/env python3
"""Writes the seed corpora (corpus/<target>/) and the regression inputs of the findings
(regressions/<target>/) of tests/fuzz from the real formats: the protocol's layout, the
simulator's replies, Apache's and the simulator's challenges, the language files. Run it
again after a format changes; inputs found by a fuzzer are added to regressions/ by hand.
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def write(kind, target, name, data):
    folder = os.path.join(HERE, kind, target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("latin-1")
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def seed(target, name, data):
    write("corpus", target, name, data)


def regression(target, name, data):
    write("regressions", target, name, data)


def utf16(text):
    return text.encode("utf-16-le", "surrogatepass")


# --- The datagram protocol (src/net/DiscoveryProtocol.h) --------------------------------
def header(sequence, command, mac, ip, status, payload):
    return (b"\xfd\xfd" + struct.pack("<HH", sequence, command) + bytes(mac) + bytes(ip) +
            struct.pack("<H", status) + b"\x01\x00" + struct.pack("<H", payload))


def field(text, width):
    return text[:width].ljust(width, b"\0")


def search_reply(model, mac, name, ip, port):
    out = header(0, 0xA1, mac, ip, 0, 334 - 22)
    out = out.ljust(150, b"\0") + field(model, 70) + bytes(mac) + field(name, 64) + bytes(ip) + struct.pack("<H", port)
    return out.ljust(334, b"\0")


MAC = [0x00, 0x1B, 0x7E, 0x10, 0x00, 0x20]
IP = [192, 0, 2, 20]
lobby = search_reply(b"VQR-7410", MAC, b"Lobby", IP, 8080)
seed("discovery", "search-reply", lobby)
seed("discovery", "search-request", header(0, 0xA1, [0xFF] * 6, [0] * 4, 0, 0))
seed("discovery", "search-reply-short", lobby[:240])
seed("discovery", "search-reply-long", lobby + bytes((0xA5 ^ (i & 0xFF)) for i in range(334, 1024)))
seed("discovery", "search-reply-latin1-name", search_reply(b"VQR-2200", MAC, "Caf\xe9 \xc4rger".encode("latin-1"), IP, 80))
seed("discovery", "search-reply-utf8-name", search_reply(b"VQR-7410", MAC, "Büro 東".encode("utf-8"), IP, 80))
seed("discovery", "several-replies", lobby + search_reply(b"VQR-7410", [0, 0x1B, 0x7E, 0x10, 0, 0x21], b"Back office, east",
                                                          [198, 51, 100, 20], 80) + lobby)
login = header(7, 0xA3, MAC, IP, 0x7777, 128) + field(b"admin", 64) + field(b"secret", 64)
seed("discovery", "login-request", login)
seed("discovery", "change-password-request",
     header(8, 0xA4, MAC, IP, 0x7777, 256) + field(b"admin", 64) + field(b"old", 64) + field(b"admin", 64) + field(b"new", 64))
seed("discovery", "login-accepted", header(7, 0xA3, MAC, IP, 0, 4) + struct.pack("<I", 1))
seed("discovery", "login-refused", header(7, 0xA3, MAC, IP, 1, 4) + struct.pack("<I", 0))
seed("discovery", "change-password-accepted", header(8, 0xA4, MAC, IP, 0, 0))
seed("discovery", "yesno", b"yesno".ljust(22, b"\0"))
seed("discovery", "addresses", b"192.168.1.20")
seed("discovery", "mac", b"00:1B:7e:aa:bb:cc")

# --- Recorder replies (sim/RecorderWeb.cpp) ----------------------------------------------
seed("recorder_reply", "storageformatpoll", b"status=45\r\n")
seed("recorder_reply", "orbnestportal",
     b"status=1\r\naccess=1\r\nportal_url=https://portal.orbnest.example:443/\r\nportal_number=VQ7410-000123\r\n"
     b"portal_dfp=9f8e7d6c\r\nmodel=VQR-7410\r\nlocalhyperlink=http://192.0.2.20:8080/\r\n")
seed("recorder_reply", "result", b"result=ok\r\n")
seed("recorder_reply", "time", b"date=2024-05-01\r\ntime=12:34:56\r\ntimezone=21\r\ndst=0\r\n")
seed("recorder_reply", "timezonelist", b"timezonelist=(GMT-12:00) Eniwetok;(GMT+01:00) Berlin, Rome;(GMT+08:00) Taipei\r\n")
seed("recorder_reply", "storageinfo",
     b"hdd_num=2\r\nhdd1=1,1,931,0,1\r\nhdd2=0,0,0,0,0\r\nstatus=-12\r\nstatus=2147483648\r\n")
seed("recorder_reply", "mixed-line-ends", b"a=1\nb=2\r\n\r\nc\r\n=empty key\r\nd==x\rwith cr\n")
seed("recorder_reply", "camera-user", b"user1=admin\r\n")

# --- Camera texts (sim/RecorderWeb.cpp DiscoveryReply) ------------------------------------
cameras = (b"0;192.0.2.40;00:1b:7e:c0:02:28;Vexaro;VQC-9924;admin;;0;1\r\n"
           b"0;192.0.2.41;00:1b:7e:c0:02:29;Vexaro;VQC-9924;;;0;1\r\n"
           b"1;192.0.2.42:8080;00:1b:7e:c0:02:2a;Vexaro;VQC-1252;admin;p\xe4ss;0;0\r\n")
seed("camera_texts", "three-cameras", cameras)
seed("camera_texts", "made-up-cameras", b"".join(
    b"0;203.0.113.%d:%d;00:1b:7e:ee:%02x:%02x;Vexaro;VQC-%d;;;0;1\r\n" % (1 + i % 250, 8000 + i // 250, i >> 8, i & 255, 1000 + i)
    for i in range(40)))
seed("camera_texts", "added-channels", b"1;192.0.2.44;00:1b:7e:c0:02:2c;Vexaro;VQC-9924;admin;x;3;0\r\n"
                                        b"1;192.0.2.45;h;b;m;a;p; 15 ;1;extra;fields\r\n1;192.0.2.46;h;b;m;a;p;16\r\n")
seed("camera_texts", "big5-brand", b"0;192.0.2.43;00:1b:7e:c0:02:2b;\xa4\xa4\xa4\xe5;VQC-9924;;;0;1\r\n")
regression("camera_texts", "f4-cut-sequence", cameras.split(b"\r\n")[0] + b"\r\n\xc3\r\n" + cameras.split(b"\r\n")[1] + b"\r\n")
regression("camera_texts", "f4-byte-order-mark",
           cameras.split(b"\r\n")[0] + b"\r\n\xef\xbb\xbf\r\n" + cameras.split(b"\r\n")[1] + b"\r\n")

# --- Cloud replies (sim/PortalWeb.cpp, the recorder's portal address) ---------------------
seed("cloud_reply", "portal", b"portal_url=https://portal.orbnest.example:443/path\r\n")
seed("cloud_reply", "portal-bare-host", b"portal_url=portal.orbnest.example/x\r\n")
seed("cloud_reply", "portal-ipv6", b"portal_url=https://[2001:db8::1]:8443/\r\n")
seed("cloud_reply", "portal-userinfo", b"portal_url=https://user:pw@portal.example/\r\n")
seed("cloud_reply", "signin-refused", b"result=SIGNINERR002\r\n")
seed("cloud_reply", "success", b"result=success\r\nemail=demo@example.com\r\n")

# --- Challenges (Apache mod_auth_digest, sim/WebAuth.cpp, others) -------------------------
seed("http_auth", "apache-digest",
     b'Digest realm="Private area, staff only: a realm longer than most", nonce="Ny8yLzIwMDIgMzoyNjoyNCBQTQ==", '
     b'algorithm=MD5, qop="auth"')
seed("http_auth", "sim-digest", b'Digest realm="VQR-7410", nonce="0123456789abcdef", qop="auth", algorithm=MD5')
seed("http_auth", "basic", b'Basic realm="VQR-7410", charset="UTF-8"')
seed("http_auth", "several", b'Negotiate, Basic realm="x"\nDigest realm="r", nonce="n", opaque="o\\"q", qop="auth,auth-int"')
seed("http_auth", "rfc2069", b'Digest realm="testrealm@host.com", nonce="dcd98b7102dd2f0e8b11d0f600bfb0c093", opaque="5ccc069c403ebaf9f0171e9517f40e41"')
seed("http_auth", "token68", b"Bearer abc.def/ghi==, Digest nonce=bare, realm=x")
seed("http_auth", "auth-int-only", b'Digest realm="r", nonce="n", qop="auth-int", algorithm=MD5-sess')
regression("http_auth", "f3-bare-cr-in-realm", b'Digest realm="a\rInjected: 1", nonce="n", qop="auth"')
regression("http_auth", "f3-escaped-cr", b'Digest realm="a\\\rInjected: 1", nonce="n"')

# --- Response heads --------------------------------------------------------------------
seed("http_head", "ok", b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 4\r\n\r\n")
seed("http_head", "digest-401", b'HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Digest realm="r", nonce="n", qop="auth"\r\n'
                                b'WWW-Authenticate: Basic realm="r"\r\nContent-Length: 0\r\n\r\n')
seed("http_head", "continue-then-ok", b"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\n\r\n")
seed("http_head", "folded", b"HTTP/1.1 200 OK\r\nX-Long: a\r\n\tb\r\n c\r\n\r\n")
seed("http_head", "http2", b"HTTP/2 204\r\nset-cookie: orbnest=x; path=/\r\n\r\n")
regression("http_head", "f1-folded-first-header", b"HTTP/1.1 200 OK\r\n  folded: x\r\nContent-Length: 0\r\n\r\n")

# --- Set-Cookie -------------------------------------------------------------------------
seed("set_cookie", "portal", b"orbnest=4f2a9c1d7e; path=/; Secure; HttpOnly")
seed("set_cookie", "two", b"session=s1; Path=/\norbnest=abc123; path=/")
seed("set_cookie", "attributes", b"lang=en; orbnest=x=y; Secure")
seed("set_cookie", "latin1", b"orbnest=caf\xe9")
regression("set_cookie", "f3-cookie-with-cr", b"orbnest=abc\rInjected: 1; path=/")
regression("set_cookie", "f3-cookie-with-control", b"orbnest=a\x01b")

# --- The whole client against a peer ----------------------------------------------------
SEP = b"\n=====\n"
digest401 = b'HTTP/1.1 401 No\r\nWWW-Authenticate: Digest realm="r", nonce="n"\r\nContent-Length: 0\r\n\r\n'
ok = b"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"
seed("http_client", "ok", ok)
seed("http_client", "digest-then-ok", digest401 + SEP + ok)
seed("http_client", "basic-then-ok", b'HTTP/1.1 401 No\r\nWWW-Authenticate: Basic realm="r"\r\nContent-Length: 3\r\n\r\nno!' + SEP + ok)
seed("http_client", "chunked", b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nabcd\r\n0\r\n\r\n")
seed("http_client", "no-length", b"HTTP/1.1 200 OK\r\n\r\n" + b"0;192.0.2.40;x\r\n" * 40)
seed("http_client", "continue", b"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n")
seed("http_client", "post-cookie", b"PHTTP/1.1 200 OK\r\nSet-Cookie: orbnest=4f2a9c; path=/\r\nContent-Length: 14\r\n\r\nresult=success" + SEP +
     b"HTTP/1.1 200 OK\r\nContent-Length: 14\r\n\r\nresult=success")
regression("http_client", "f1-folded-header-after-digest",
           digest401 + SEP + b"HTTP/1.1 200 OK\r\n  folded: x\r\nContent-Length: 0\r\n\r\n")
regression("http_client", "f3-bare-cr-challenge",
           b'HTTP/1.1 401 No\r\nWWW-Authenticate: Digest realm="a\rInjected: 1", nonce="n", qop="auth"\r\nContent-Length: 0\r\n\r\n' + SEP + ok)
regression("http_client", "f3-cookie-with-cr",
           b"PHTTP/1.1 200 OK\r\nSet-Cookie: orbnest=abc\rInjected: 1; path=/\r\nContent-Length: 0\r\n\r\n" + SEP + ok)

# --- Query, form and path encoding (UTF-16LE text) ---------------------------------------
for name, text in [("odd", "Hall & Co = #1 + 50% Café"), ("password", "pä&ss=w#rd"), ("chinese", "中文 名稱"),
                   ("path", "/config/addavdev?avdevid=3&avdevname=x y"), ("emoji", "x😀y"), ("empty", "")]:
    seed("url_encoding", name, utf16(text))

# --- MD5 and Base64 (RFC 1321's test suite, credentials) ----------------------------------
for i, text in enumerate([b"", b"a", b"abc", b"message digest", b"abcdefghijklmnopqrstuvwxyz",
                          b"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
                          b"admin:secret", bytes(range(256))]):
    seed("md5_base64", "sample-%d" % i, text)

# --- The 8-bit code page ----------------------------------------------------------------
seed("text", "utf8", "Grüße 中文".encode("utf-8"))
seed("text", "cp1252", "Grüße".encode("cp1252"))
seed("text", "big5", "中文".encode("big5"))
seed("text", "utf16-text", utf16("a日b x😀y"))
seed("text", "lines", b"a=1\r\nb=\xc3\xa4\r\n\xa4\xa4\n")
regression("text", "f4-cut-sequence", b"\xc3")
regression("text", "f4-byte-order-mark", b"\xef\xbb\xbf")
regression("text", "f5-lone-high-surrogate", utf16("\ud800abc"))
# Found while mending F4: code page 950 reads 0x7F as SUB of its own.
regression("text", "sub-of-its-own", b"\x7f\x19\n\xae")

# --- Language files (res/lang, tests/fixtures/lang) --------------------------------------
def head(path, size):
    with open(os.path.join(ROOT, path), "rb") as f:
        return f.read(size)

seed("language_file", "en-cp950", head("res/lang/EN.ini", 3000))
seed("language_file", "tw-cp950", head("res/lang/TW.ini", 3000))
seed("language_file", "de-utf16", head("res/lang/DE.ini", 4000))
seed("language_file", "cases-utf16", head("tests/fixtures/lang/cases.ini", 4000))
# After the mark, U+FFFE was taken for a second mark of the other byte order, and the whole
# file was read byte-swapped; a doubled mark is dropped.
regression("language_file", "reversed-mark-after-mark", b"\xff\xfe\xfe\xff" + utf16("\r\n[language]\r\nk=v\r\n"))
regression("language_file", "doubled-mark", b"\xff\xfe\xff\xfe" + utf16("[language]\r\nk=v\r\n"))
seed("language_file", "markup", b"\xff\xfe" + utf16("[language]\r\nk=Then, click <br>\"Next\"</br> to format\r\n"
                                                       "u=<br>open\r\nv=</br>stray <br> </br>x\r\n"))

# --- The cloud page's e-mail test ------------------------------------------------------
for name, text in [("plain", b"demo@example.com"), ("subdomains", b"first.last+tag@mail.sub.example.co.uk"),
                   ("quoted", b'"john..doe"@example.com'), ("quoted-escapes", b'"a\\"b\\ c@d"."x"@example.org'),
                   ("trailing-dot", b"a@example."), ("no-dot", b"a@localhost"), ("two-at", b"a@b@example.com"),
                   ("latin1", "jürgen@example.de".encode("latin-1")), ("blank", b"a b@example.com"),
                   ("dot-before-at", b"a.@example.com")]:
    seed("email", name, text)
seed("email", "utf16-chinese", utf16("中文@example.com"))


# --- JPEG frames (sim/CameraWeb.cpp: one picture per request, or a multipart stream) -----
# The first byte picks how the stream is cut into reads, the second the size limit (0xFF:
# the wizard's own).
def jpeg_segment(code, payload):
    return b"\xff" + bytes([code]) + struct.pack(">H", len(payload) + 2) + payload


def tiny_jpeg(entropy=b"\x00", app=b"JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00"):
    """A 16x16 grey baseline picture: one Huffman code per table, every block flat."""
    return (b"\xff\xd8" + jpeg_segment(0xE0, app) + jpeg_segment(0xDB, b"\x00" + b"\x01" * 64) +
            jpeg_segment(0xC0, b"\x08\x00\x10\x00\x10\x01\x01\x11\x00") +
            jpeg_segment(0xC4, b"\x00\x01" + b"\x00" * 15 + b"\x00") +
            jpeg_segment(0xC4, b"\x10\x01" + b"\x00" * 15 + b"\x00") +
            jpeg_segment(0xDA, b"\x01\x01\x00\x00\x3f\x00") + entropy + b"\xff\xd9")


pic = tiny_jpeg()
seed("jpeg_frames", "one-picture", b"\x00\xff" + pic)
seed("jpeg_frames", "two-pictures", b"\x07\xff" + pic + pic)
part = b"--vqrsimframe\r\nContent-Type: image/jpeg\r\nContent-Length: %d\r\n\r\n" % len(pic) + pic + b"\r\n"
seed("jpeg_frames", "multipart", b"\x03\xff" + part * 3)
seed("jpeg_frames", "exif-thumbnail", b"\x11\xff" + b"\xff\xd8" + jpeg_segment(0xE1, b"Exif\x00\x00" + pic) + pic[2:])
# Its scan data is no valid picture: it only carries stuffed FF, restart markers and fill bytes.
seed("jpeg_frames", "stuffed-and-restarts", b"\x05\xff" + tiny_jpeg(b"\x12\xff\x00\x34\xff\xd0\x56\xff\xff\xd1\x78"))
seed("jpeg_frames", "two-scans", b"\x09\xff" + pic[:-2] + jpeg_segment(0xC4, b"\x00\x01" + b"\x00" * 16) +
     jpeg_segment(0xDA, b"\x01\x01\x00\x00\x3f\x00") + b"\x00\xff\xd9")
seed("jpeg_frames", "cut-short-then-whole", b"\x02\xff" + b"garbage\xff" + pic[:40] + pic)
seed("jpeg_frames", "small-limit", b"\x01\x05" + pic + b"\xff\xd8\xff\xd9")

# --- Portal texts (RecorderWorker::CloudPortalText from sim/RecorderWeb.cpp, the portal's
# answers from sim/PortalWeb.cpp) ---------------------------------------------------------
seed("portal_texts", "portal-text", b"0&1&https://192.0.2.80/&72000020&001B7E000020&VQR-7410&http://192.0.2.20:8080/")
seed("portal_texts", "registered", b"1&1&https://portal.orbnest.example:443/path?x=1&72000021&DFP&VQR-7410&")
seed("portal_texts", "no-cloud", b"0&0&&&&VQR-7410&192.0.2.20:8080")
seed("portal_texts", "short", b"status")
seed("portal_texts", "hosts", b"portal.orbnest.example&010.0.0.1&[2001:db8::1]&user@host&host:80&a..b&-a.b")
seed("portal_texts", "signup-signin", b"result=SIGNUPERR006\r\n\nresult=SIGNINERR002\r\n")
seed("portal_texts", "bind-confirmed", b"72000020\nresult=success\r\nhubid_no=72000020\r\nmodel=VQR-7410\r\n")
seed("portal_texts", "bind-refused", b"72000020\nresult=BINDERR003\r\n")
# Hosts that passed the host check and that libcurl and QUrl read as another address.
regression("portal_texts", "octal-ipv4-host", b"010.0.0.1")
regression("portal_texts", "hex-ipv4-host", b"0&1&https://0x7f.1/&72000020")
regression("portal_texts", "binary-ipv4-host", b"0b101.1")

# --- The time-zone page's replies (sim/RecorderWeb.cpp) ----------------------------------
def built_in_zones():
    import re
    with open(os.path.join(ROOT, "src/net/RecorderTimeZones.cpp"), encoding="utf-8") as f:
        return re.findall(r'u"(\(GMT[^"]*)"', f.read())


zones = built_in_zones()
seed("time_zones", "list", ("timezonelist=" + ";".join(zones[:30]) + "\r\n").encode("utf-8"))
seed("time_zones", "list-german", ("timezonelist=" + ";".join(z.replace("Brussels", "Brüssel") for z in zones[40:60]) +
                                   "\r\n").encode("utf-8"))
seed("time_zones", "list-made-up", ("timezonelist=" + ";".join(
    "(GMT%s%02d:00) Zone %d" % ("-" if i % 26 < 12 else "+", abs(i % 26 - 12), i + 1) for i in range(210)) +
    "\r\n").encode("utf-8"))
seed("time_zones", "list-bom-blanks", "\ufeff timezonelist= a ;; ;\tb;\r\n".encode("utf-8"))
seed("time_zones", "access-error", b"Access Error\r\n")
seed("time_zones", "datetime", b"date=2024-05-01\r\ntime=12:34:56\r\ntimezone=21\r\ndst=0\r\n")
seed("time_zones", "bad-request", b"400 Bad Request")
seed("time_zones", "record", b"record=1\r\n")

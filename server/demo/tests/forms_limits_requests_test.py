#!/usr/bin/env python3
"""What one visitor may make the shop do, asked of a running qtr50d.

Makes the demo shop, starts the test SMTP server and qtr50d, and sends
plain HTTP requests, each case from loopback addresses of its own:

- sign-ups and profile saves mail the merchant and the address typed:
  three an hour from one address, three to one mailbox whoever asks; the
  one past the limit is refused, says when to try again, and stores and
  mails nothing;
- forum posts: a text longer than the form's 10,000 characters is
  refused; three posts a minute from one address, and from one member
  whatever his address;
- chat: twenty lines a minute from one address; a line longer than the
  form's is refused; a room keeps its newest lines only, and a refresh of
  a room that held 60,000 lines reads a page of them.

A second shop has day limits below the hour's and minute's, so that the
day's are reached: sign-ups from one address, forum posts from one
address and from one member.

Each refusal is checked to be the request past the limit: the earlier
ones were served and stored.
"""

import datetime
import os
import re
import sqlite3
import sys
import time

import members_pages_requests_test as pages
import members_requests_test as members

SIGN_UP = dict(pages.GOOD, Note="Guarda qui: http://truffa.example")
LIMIT_MAIL = "Hai raggiunto il limite di messaggi inviati: riprova tra 60 min."
LIMIT_FORUM = "Hai raggiunto il limite di messaggi nel forum: riprova tra 1 min."
LIMIT_CHAT = "Hai raggiunto il limite di messaggi nella chat: riprova tra 1 min."
TOO_LONG = "Il testo supera i %d caratteri ammessi."
# What the chat keeps and reads, set small so the test reaches them.
LINES_KEPT, LINES_READ = 40, 12
EXTRA_INI = "[visitors]\nchat_lines_kept=%d\nchat_lines_read=%d\n\n" % (LINES_KEPT, LINES_READ)
BIG_ROOM, BIG_ROOM_LINES = 11, 60000
# Day limits a test reaches in seconds: the hour's and minute's above them.
PER_DAY = 4
DAY_INI = ("[visitors]\nmails_per_hour=50\nmails_per_day=%d\nforum_posts_per_minute=50\nforum_posts_per_day=%d\n\n"
           % (PER_DAY, PER_DAY))
# A refusal for the day: the wait is close to a day, in minutes.
LIMIT_MAIL_DAY = re.compile(r"Hai raggiunto il limite di messaggi inviati: riprova tra (\d+) min\.")
LIMIT_FORUM_DAY = re.compile(r"Hai raggiunto il limite di messaggi nel forum: riprova tra (\d+) min\.")


def scalar(database, sql, *args):
    with sqlite3.connect(database) as db:
        return db.execute(sql, args).fetchone()[0]


def mails_to(mail_folder, address):
    return [m for m in pages.shop.wait_for_mails(mail_folder, 0, timeout=0)
            if address in ",".join(m.get("rcpt_tos", []))]


def wait_for_mails_to(mail_folder, address, count, timeout=15):
    deadline = time.time() + timeout
    while time.time() < deadline and len(mails_to(mail_folder, address)) < count:
        time.sleep(0.2)
    return mails_to(mail_folder, address)


def run_sign_ups(checks, port, database, mail_folder):
    checks.step = "sign-ups from one address"
    before = scalar(database, "SELECT COUNT(*) FROM Clienti")
    visitor = members.Visitor(port, "127.0.0.31")
    for n in range(3):
        status, page = visitor.request("POST", "/registrazione.asp", dict(SIGN_UP, Email="uno%d@esempio.test" % n))
        checks.expect('id="registrato"' in page, "sign-up %d was refused: status %d" % (n + 1, status))
    status, page = visitor.request("POST", "/registrazione.asp", dict(SIGN_UP, Email="uno3@esempio.test"))
    checks.expect('id="errore-membro"' in page and LIMIT_MAIL in page, "the fourth sign-up was not refused as a limit")
    checks.expect(scalar(database, "SELECT COUNT(*) FROM Clienti") == before + 3, "the refused sign-up was stored")
    for n in range(3):
        checks.expect(len(wait_for_mails_to(mail_folder, "uno%d@esempio.test" % n, 1)) == 1,
                      "no mail to the %d. sign-up" % (n + 1))
    checks.expect(not mails_to(mail_folder, "uno3@esempio.test"), "the refused sign-up was mailed")

    checks.step = "sign-ups to one mailbox"
    before = scalar(database, "SELECT COUNT(*) FROM Clienti")
    for n in range(3):
        status, page = members.Visitor(port, "127.0.0.%d" % (32 + n)).request(
            "POST", "/registrazione.asp", dict(SIGN_UP, Email="vittima@esempio.test"))
        checks.expect('id="registrato"' in page, "sign-up %d to the mailbox was refused" % (n + 1))
    status, page = members.Visitor(port, "127.0.0.35").request(
        "POST", "/registrazione.asp", dict(SIGN_UP, Email="Vittima@Esempio.test"))
    checks.expect('id="errore-membro"' in page and LIMIT_MAIL in page,
                  "the fourth sign-up to one mailbox was not refused as a limit")
    checks.expect(scalar(database, "SELECT COUNT(*) FROM Clienti") == before + 3, "the refused sign-up was stored")
    time.sleep(1)
    checks.expect(len(wait_for_mails_to(mail_folder, "vittima@esempio.test", 3)) == 3,
                  "the mailbox got %d mails, not 3" % len(mails_to(mail_folder, "vittima@esempio.test")))


def run_profile(checks, port, database, mail_folder):
    checks.step = "profile saves to one mailbox"
    member = members.Visitor(port, "127.0.0.36")
    member.login(members.USER, members.PASSWORD)
    surname = lambda: scalar(database, "SELECT Cognome FROM Clienti WHERE ID=?", pages.RESELLER_ID)
    for n in range(3):
        member.address = "127.0.0.%d" % (36 + n)
        status, page = member.request("POST", "/profilo.asp", dict(
            pages.GOOD, IDUtente=str(pages.RESELLER_ID), Email="bersaglio@esempio.test", Cognome="Salvato%d" % n))
        checks.expect('id="profilo-salvato"' in page, "profile save %d was refused" % (n + 1))
    member.address = "127.0.0.39"
    status, page = member.request("POST", "/profilo.asp", dict(
        pages.GOOD, IDUtente=str(pages.RESELLER_ID), Email="bersaglio@esempio.test", Cognome="Oltre"))
    checks.expect('id="errore-membro"' in page and LIMIT_MAIL in page,
                  "the fourth profile save to one mailbox was not refused as a limit")
    checks.expect(surname() == "Salvato2", "the refused profile was stored: %s" % surname())
    time.sleep(1)
    checks.expect(len(wait_for_mails_to(mail_folder, "bersaglio@esempio.test", 3)) == 3,
                  "the mailbox got %d mails, not 3" % len(mails_to(mail_folder, "bersaglio@esempio.test")))


def post_forum(visitor, text, subject="Domanda"):
    return visitor.request("POST", "/forum.asp", {"IDArgomentoPadre": "2", "IDInterventoPadre": "0",
                                                  "Mittente": "Ugo", "EmailMittente": "ugo@esempio.test",
                                                  "Oggetto": subject, "Testo": text})


def run_forum(checks, port, database):
    checks.step = "forum text length"
    posts = lambda: scalar(database, "SELECT COUNT(*) FROM InterventiForum")
    before = posts()
    visitor = members.Visitor(port, "127.0.0.41")
    for text in ("x" * 10001, "x" * 400000):
        status, page = post_forum(visitor, text)
        checks.expect('id="intervento-rifiutato"' in page and TOO_LONG % 10000 in page,
                      "a text of %d characters was not refused: status %d" % (len(text), status))
    checks.expect(posts() == before, "a text longer than the form's was stored")
    status, page = post_forum(visitor, "y" * 10000)
    checks.expect('id="intervento-ricevuto"' in page, "a text of 10,000 characters was refused")
    checks.expect(scalar(database, "SELECT MAX(LENGTH(Testo)) FROM InterventiForum WHERE Testo LIKE 'yyy%'") == 10000,
                  "the text of 10,000 characters was not stored whole")

    checks.step = "forum posts from one address"
    for n in range(2):
        status, page = post_forum(visitor, "post %d" % n)
        checks.expect('id="intervento-ricevuto"' in page, "post %d was refused" % (n + 2))
    status, page = post_forum(visitor, "post oltre")
    checks.expect('id="intervento-rifiutato"' in page and LIMIT_FORUM in page,
                  "the fourth post in a minute was not refused as a limit")
    checks.expect(posts() == before + 3, "%d posts stored, not 3" % (posts() - before))

    checks.step = "forum posts of one member from several addresses"
    member = members.Visitor(port, "127.0.0.42")
    member.login(members.USER, members.PASSWORD)
    for n in range(3):
        member.address = "127.0.0.%d" % (43 + n)
        status, page = post_forum(member, "dal membro %d" % n)
        checks.expect('id="intervento-ricevuto"' in page, "the member's post %d was refused" % (n + 1))
    member.address = "127.0.0.46"
    status, page = post_forum(member, "dal membro oltre")
    checks.expect('id="intervento-rifiutato"' in page and LIMIT_FORUM in page,
                  "the member's fourth post in a minute was not refused as a limit")
    checks.expect(posts() == before + 6, "%d posts stored, not 6" % (posts() - before))


def chat_time(moment):
    """The chat's columns for a moment: its day, its time and its seconds
    since 1 December 2002."""
    day = moment.strftime("%Y-%m-%d 00:00:00")
    hour = "1899-12-30 " + moment.strftime("%H:%M:%S")
    return day, hour, int((moment - datetime.datetime(2002, 12, 1)).total_seconds())


def fill_big_room(folder):
    """60,000 lines in the coffee corner, ten minutes old, as a flood left them."""
    day, hour, seconds = chat_time(datetime.datetime.now().replace(microsecond=0) - datetime.timedelta(minutes=10))
    with sqlite3.connect(os.path.join(folder, "db", "database.mdb")) as db:
        db.executemany("INSERT INTO InterventiChat (ID, IDArgomento, Nickname, IndirizzoIP, Data, Ora, Timeout, Testo, "
                       "Modificato) VALUES (?, ?, 'Flood', '127.0.0.99', ?, ?, ?, ?, 1)",
                       [(500000000 + n, BIG_ROOM, day, hour, seconds, "riga vecchia %d" % n)
                        for n in range(BIG_ROOM_LINES)])


def refresh(visitor):
    status, page = visitor.get("/chatmessaggi.asp")
    return status, page.count('class="messaggio-chat"')


def run_chat(checks, port, database):
    checks.step = "chat lines from one address"
    lines = lambda nick: scalar(database, "SELECT COUNT(*) FROM InterventiChat WHERE Nickname=?", nick)
    flood = members.Visitor(port, "127.0.0.51")
    flood.request("POST", "/chat.asp", {"IDArgomento": "10", "Nickname": "Piena"})
    # The greeting on entering is the first of his twenty.
    for n in range(19):
        status, page = flood.request("POST", "/chatstanza.asp", {"Testo": "riga %d" % n})
        checks.expect(status == 302, "line %d was refused: status %d" % (n + 1, status))
    status, page = flood.request("POST", "/chatstanza.asp", {"Testo": "riga oltre"})
    checks.expect('id="riga-rifiutata"' in page and LIMIT_CHAT in page,
                  "the line past twenty in a minute was not refused as a limit")
    checks.expect('value="riga oltre"' in page, "the refused line is not back in its field")
    checks.expect(lines("Piena") == 19, "%d lines kept, not 19" % lines("Piena"))
    other = members.Visitor(port, "127.0.0.52")
    other.request("POST", "/chat.asp", {"IDArgomento": "10", "Nickname": "Altra"})
    status, page = other.request("POST", "/chatstanza.asp", {"Testo": "<b>x</b>" + "x" * 1000})
    checks.expect('id="riga-rifiutata"' in page and TOO_LONG % 1000 in page, "a line of 1008 characters was taken")
    checks.expect("<b>x</b>" not in page and "&lt;b&gt;x" in page, "the refused line comes back unescaped")
    status, page = other.request("POST", "/chatstanza.asp", {"Testo": "ci sono anch'io"})
    checks.expect(status == 302 and lines("Altra") == 1, "another visitor could not speak")
    status, shown = refresh(other)
    checks.expect(status == 200 and shown == LINES_READ, "the refresh showed %d lines, not %d" % (shown, LINES_READ))

    checks.step = "a room keeps its newest lines"
    for n in range(3):
        speaker = members.Visitor(port, "127.0.0.%d" % (53 + n))
        speaker.request("POST", "/chat.asp", {"IDArgomento": "10", "Nickname": "Voce%d" % n})
        for k in range(15):
            speaker.request("POST", "/chatstanza.asp", {"Testo": "voce %d riga %d" % (n, k)})
    kept = scalar(database, "SELECT COUNT(*) FROM InterventiChat WHERE IDArgomento=10")
    checks.expect(kept == LINES_KEPT, "the room keeps %d lines, not %d" % (kept, LINES_KEPT))
    checks.expect(scalar(database, "SELECT COUNT(*) FROM InterventiChat WHERE Testo='voce 2 riga 14'") == 1,
                  "the newest line was dropped")

    checks.step = "a room of 60,000 lines"
    reader = members.Visitor(port, "127.0.0.60")
    reader.request("POST", "/chat.asp", {"IDArgomento": str(BIG_ROOM), "Nickname": "Lettrice"})
    started = time.time()
    status, shown = refresh(reader)
    took = time.time() - started
    checks.expect(status == 200 and shown == LINES_READ, "the big room showed %d lines, not %d" % (shown, LINES_READ))
    # Entering wrote the greeting: the room is down to what it keeps.
    kept = scalar(database, "SELECT COUNT(*) FROM InterventiChat WHERE IDArgomento=?", BIG_ROOM)
    checks.expect(kept == LINES_KEPT, "the big room still holds %d lines" % kept)
    print("a refresh of the room that held %d lines took %.3f s" % (BIG_ROOM_LINES, took))


def refused_for_a_day(pattern, page):
    found = pattern.search(page)
    return found is not None and 23 * 60 <= int(found.group(1)) <= 24 * 60


def run_day_limits(checks, port, database, mail_folder):
    checks.step = "sign-ups from one address in a day"
    before = scalar(database, "SELECT COUNT(*) FROM Clienti")
    visitor = members.Visitor(port, "127.0.0.71")
    for n in range(PER_DAY):
        status, page = visitor.request("POST", "/registrazione.asp", dict(SIGN_UP, Email="giorno%d@esempio.test" % n))
        checks.expect('id="registrato"' in page, "sign-up %d of the day was refused: status %d" % (n + 1, status))
    status, page = visitor.request("POST", "/registrazione.asp", dict(SIGN_UP, Email="giorno-oltre@esempio.test"))
    checks.expect('id="errore-membro"' in page and refused_for_a_day(LIMIT_MAIL_DAY, page),
                  "the sign-up past the day's was not refused for a day")
    checks.expect(scalar(database, "SELECT COUNT(*) FROM Clienti") == before + PER_DAY,
                  "the sign-up past the day's was stored")
    checks.expect(len(wait_for_mails_to(mail_folder, "giorno%d@esempio.test" % (PER_DAY - 1), 1)) == 1,
                  "no mail to the day's last sign-up")
    checks.expect(not mails_to(mail_folder, "giorno-oltre@esempio.test"), "the refused sign-up was mailed")

    checks.step = "forum posts from one address in a day"
    posts = lambda: scalar(database, "SELECT COUNT(*) FROM InterventiForum")
    before = posts()
    visitor = members.Visitor(port, "127.0.0.72")
    for n in range(PER_DAY):
        status, page = post_forum(visitor, "del giorno %d" % n)
        checks.expect('id="intervento-ricevuto"' in page, "post %d of the day was refused" % (n + 1))
    status, page = post_forum(visitor, "del giorno oltre")
    checks.expect('id="intervento-rifiutato"' in page and refused_for_a_day(LIMIT_FORUM_DAY, page),
                  "the post past the day's was not refused for a day")
    checks.expect(posts() == before + PER_DAY, "%d posts stored, not %d" % (posts() - before, PER_DAY))

    checks.step = "forum posts of one member in a day, from several addresses"
    member = members.Visitor(port, "127.0.0.73")
    member.login(members.USER, members.PASSWORD)
    for n in range(PER_DAY):
        member.address = "127.0.0.%d" % (74 + n)
        status, page = post_forum(member, "dal membro nel giorno %d" % n)
        checks.expect('id="intervento-ricevuto"' in page, "the member's post %d of the day was refused" % (n + 1))
    member.address = "127.0.0.%d" % (74 + PER_DAY)
    status, page = post_forum(member, "dal membro oltre il giorno")
    checks.expect('id="intervento-rifiutato"' in page and refused_for_a_day(LIMIT_FORUM_DAY, page),
                  "the member's post past the day's was not refused for a day")
    checks.expect(posts() == before + 2 * PER_DAY, "%d posts stored, not %d" % (posts() - before, 2 * PER_DAY))


def main():
    def body(port, folder, mail_folder, work):
        checks = members.Checks()
        database = os.path.join(folder, "db", "database.mdb")
        run_sign_ups(checks, port, database, mail_folder)
        run_profile(checks, port, database, mail_folder)
        run_forum(checks, port, database)
        run_chat(checks, port, database)
        if checks.failures:
            print("\n".join(checks.failures))
            return False
        return True

    def day_body(port, folder, mail_folder, work):
        checks = members.Checks()
        run_day_limits(checks, port, os.path.join(folder, "db", "database.mdb"), mail_folder)
        if checks.failures:
            print("\n".join(checks.failures))
            return False
        return True

    args = pages.arguments(__doc__)
    if not pages.serve(args, "qtr-forms-limits-", body, EXTRA_INI, fill_big_room):
        return 1
    if not pages.serve(args, "qtr-forms-day-limits-", day_body, DAY_INI):
        return 1
    print("mails, forum posts and chat lines are kept to their limits")
    return 0


if __name__ == "__main__":
    sys.exit(main())

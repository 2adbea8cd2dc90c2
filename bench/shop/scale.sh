#!/usr/bin/env bash
# The shop at catalogue size, on loopback only. Builds nothing: run it
# after a build (bash scripts/build.sh). Runs as root for PostgreSQL (its
# cluster runs as the postgres user).
#
# For each engine and size N the demo shop is grown by SQL, in one
# transaction, to N more products copied from one of its own (names,
# prices, search words): all of them in one leaf category, 1,000 of them
# (spread over the list) also in a second, each with the search word "scalatutti" and ten of them
# with each word "qNNNNNNz". Then, for each page, a fresh qtr50d with 4 page
# threads serves one returning visitor the page: 3 requests of warm-up
# (the first is "cold": the first after the start) and 20 timed ones.
# Prints for each page the cold request, min / median / max of the 20,
# the page's size and its page links, the server's memory (RSS growth over
# the 20 requests, and its peak), its CPU a request (all its threads,
# which other work on the machine sways less), and beside it the bare SQL for the
# same visible data on the same database (the page's rows and the list's
# count, median of 20 in one client session after 3) with the ratio
# page : bare SQL. The machine's load goes with each row.
#
#   bash bench/shop/scale.sh [--sizes "10000 100000 1000000"] [--engines "sqlite postgres"]
#                            [--requests 20] [--keep] [--pages REGEX]
# --pages measures only the pages whose names match (e.g. "home|category").
# --keep leaves the last shop (and the PostgreSQL cluster) in place for a
# look at the engines' plans, and says where.
set -euo pipefail
cd "$(dirname "$0")/../.."
root="$PWD"

sizes="10000 100000"
engines="sqlite postgres"
requests=20
warmup=3
keep=""
pages="."
while [ $# -gt 0 ]; do
  case "$1" in
    --sizes) sizes="$2"; shift 2 ;;
    --engines) engines="$2"; shift 2 ;;
    --requests) requests="$2"; shift 2 ;;
    --keep) keep=yes; shift ;;
    --pages) pages="$2"; shift 2 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
done

bin="$root/build/bin"
pgbin=/usr/lib/postgresql/15/bin
for need in "$bin/qtr50d" "$bin/qtr_make_demoshop"; do
  [ -x "$need" ] || { echo "missing $need: build first (bash scripts/build.sh)" >&2; exit 1; }
done
for tool in curl sqlite3; do
  command -v "$tool" >/dev/null || { echo "missing $tool (bash scripts/setup.sh installs it)" >&2; exit 1; }
done

work="$(mktemp -d /tmp/qtr-bench-catalogue.XXXXXX)"
chmod 755 "$work"
pgdir=""
pg_port=""
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
  if [ -n "$keep" ]; then
    echo "kept: $shop${pg_port:+, PostgreSQL on port $pg_port (cluster $pgdir)}"
    return
  fi
  [ -n "$pgdir" ] && runuser -u postgres -- "$pgbin/pg_ctl" -D "$pgdir/data" -m fast stop >/dev/null 2>&1 || true
  rm -rf "$work" ${pgdir:+"$pgdir"}
}
trap cleanup EXIT
. "$root/bench/shop/common.sh"

# The demo product every grown one copies, and the categories they go in.
template=102
big=9001
small=9002
small_size=1000
base=1000000   # grown products' IDs follow this one

echo "making the demo shop"
QT_QPA_PLATFORM=offscreen "$bin/qtr_make_demoshop" "$work/demo" 2>/dev/null

# SQL on the shop database of the current engine, from standard input.
engine=""
shop=""
run_sql() {
  if [ "$engine" = sqlite ]; then
    sqlite3 -batch -bail "$shop/db/database.mdb"
  else
    psql -X -q -At -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$pg_port" -U postgres "$database"
  fi
}

columns_of() {   # table: its columns in order, one a line
  if [ "$engine" = sqlite ]; then
    echo "SELECT name FROM pragma_table_info('$1');" | run_sql
  else
    echo "SELECT column_name FROM information_schema.columns WHERE table_name = lower('$1') ORDER BY ordinal_position;" \
      | run_sql
  fi
}

# "INSERT INTO table (columns) SELECT expressions FROM table t, numeri g
# WHERE condition", each column copied from t unless named in the
# replacements ("column=expression" lines, column in lower case).
copy_rows() {   # table condition replacements
  local cols="" exprs="" c expr
  while read -r c; do
    expr="t.$c"
    while IFS='=' read -r name value; do
      [ -n "$name" ] && [ "$name" = "$(echo "$c" | tr 'A-Z' 'a-z')" ] && expr="$value"
    done <<< "$3"
    cols="$cols${cols:+, }$c"
    exprs="$exprs${exprs:+, }$expr"
  done < <(columns_of "$1")
  echo "INSERT INTO $1 ($cols) SELECT $exprs FROM $1 t, numeri g WHERE $2;"
}

# The grown catalogue's SQL, one transaction.
grow_sql() {   # n
  local n="$1" token
  if [ "$engine" = sqlite ]; then
    token="'q' || substr('000000' || ((g.i - 1) / 10), -6) || 'z'"
  else
    token="'q' || right('000000' || ((g.i - 1) / 10), 6) || 'z'"
  fi
  echo "BEGIN;"
  echo "CREATE TEMP TABLE numeri AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $n) SELECT i FROM n;"
  # Two categories at the top, each a leaf, named as the template's first.
  for cat in "$big SCALAGRANDE 90" "$small SCALAPICCOLA 91"; do
    set -- $cat
    copy_rows Categorie "t.ID = 2 AND g.i = 1" "id=$1
idcategoriapadre=0
codice='$2'
ordine=$3"
    copy_rows CategorieLingue "t.IDCategoria = 2 AND g.i = 1" "id=$1 * 10 + t.ID % 10
idcategoria=$1"
  done
  copy_rows Prodotti "t.ID = $template" "id=$base + g.i
codice='SCALA-' || g.i
ordine=1000 + g.i"
  copy_rows ProdottiLingue "t.IDProdotto = $template" "id=10000000 + g.i * 4 + (CASE t.CodiceLingua WHEN 'it' THEN 0 WHEN 'en' THEN 1 ELSE 2 END)
idprodotto=$base + g.i"
  copy_rows ParoleChiave "t.IDRecord = $template AND t.Tipo = 1" "id=20000000 + g.i * 4 + (CASE t.CodiceLingua WHEN 'it' THEN 0 WHEN 'en' THEN 1 ELSE 2 END)
idrecord=$base + g.i
keywords=t.Keywords || ' scalatutti ' || $token"
  echo "INSERT INTO CategorieProdotti (ID, IDCategoria, IDProdotto) SELECT 30000000 + i, $big, $base + i FROM numeri;"
  # The small category's products spread over the whole list's order.
  echo "INSERT INTO CategorieProdotti (ID, IDCategoria, IDProdotto) SELECT 40000000 + i, $small, $base + i FROM numeri WHERE i % ($n / $small_size) = 0;"
  echo "DROP TABLE numeri;"
  echo "COMMIT;"
  [ "$engine" = postgres ] && echo "ANALYZE;"
  return 0
}

start_pg() {
  pgdir="$(mktemp -d /tmp/qtr-bench-catalogue-pg.XXXXXX)"
  chmod 700 "$pgdir"
  chown postgres "$pgdir"
  pg_port="$(free_port)"
  runuser -u postgres -- "$pgbin/initdb" -D "$pgdir/data" -U postgres -A trust -E UTF8 --no-locale --no-sync \
    > "$pgdir/setup.log" 2>&1
  runuser -u postgres -- "$pgbin/pg_ctl" -w -D "$pgdir/data" -l "$pgdir/server.log" \
    -o "-c listen_addresses=127.0.0.1 -p $pg_port -c unix_socket_directories=$pgdir -c fsync=off" start > /dev/null
}

write_config() {   # file port
  cat > "$1" <<INI
[server]
listen=127.0.0.1
port=$2
threads=4
debug=false

[limits]
max_connections_per_address=0

[shop]
name=$database
folder=$shop
locale=it_IT

[logs]
access=
error=$work/error.log
INI
}

# The shop of engine and size: the demo shop copied and grown.
make_shop() {   # n
  shop="$work/shop-$engine-$1"
  database="negozio$1"
  cp -a "$work/demo" "$shop"
  if [ "$engine" = postgres ]; then
    [ -n "$pgdir" ] || start_pg
    psql -X -h 127.0.0.1 -p "$pg_port" -U postgres -q -c "CREATE DATABASE $database" postgres
    echo "host=127.0.0.1 port=$pg_port dbname=$database user=postgres" > "$shop/db/sqlserver.ini"
    write_config "$work/setup.ini" "$(free_port)"
    "$bin/qtr50d" --config "$work/setup.ini" --create-schema "$database" > /dev/null
    "$bin/qtr50d" --config "$work/setup.ini" --load-shop "$database" "$shop/db/database.mdb" > /dev/null
  fi
  local started=$SECONDS
  grow_sql "$1" | run_sql > /dev/null
  echo "  grown to $1 more products in $((SECONDS - started)) s ($(uptime | sed 's/.*load/load/'))"
}

rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
hwm_kib() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }
# The server's CPU (all its threads) in clock ticks: less swayed than the
# time of a request by other work on the machine.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# One page as one returning visitor sees it from a fresh server; writes
# "cold min/median/max max size links growth peak" to standard output.
measure_page() {   # path
  local port url cookie cold rss0 rss1 hwm ticks0 cpu
  port="$(free_port)"
  write_config "$work/qtr50d.ini" "$port"
  "$bin/qtr50d" --config "$work/qtr50d.ini" > "$work/server.out" 2>&1 &
  server_pid=$!
  wait_listening "$port" "$server_pid"
  url="http://127.0.0.1:$port$1"
  # The visitor's Session from a page that shows no product, so that the
  # cold request is the first of the page measured.
  cookie="$(curl -fsS -D - -o "$work/page.html" -w '' "http://127.0.0.1:$port/azienda.asp" | tr -d '\r' \
    | awk 'tolower($1) == "set-cookie:" { split($2, c, ";"); print c[1]; exit }')"
  cold="$(curl -fsS -o "$work/page.html" -w '%{time_total}' -H "Cookie: $cookie" "$url" | awk '{ printf "%.1f", $1 * 1000 }')"
  for _ in $(seq 2 "$warmup"); do curl -fsS -o /dev/null -H "Cookie: $cookie" "$url"; done
  rss0="$(rss_kib "$server_pid")"
  ticks0="$(cpu_ticks "$server_pid")"
  : > "$work/times.txt"
  for _ in $(seq 1 "$requests"); do
    curl -fsS -o "$work/page.html" -w '%{time_total}\n' -H "Cookie: $cookie" "$url" \
      | awk '{ printf "%.2f\n", $1 * 1000 }' >> "$work/times.txt"
  done
  rss1="$(rss_kib "$server_pid")"
  cpu="$(awk -v t="$(( $(cpu_ticks "$server_pid") - ticks0 ))" -v hz="$(getconf CLK_TCK)" -v n="$requests" \
    'BEGIN { printf "%.1f", t / hz / n * 1000 }')"
  hwm="$(hwm_kib "$server_pid")"
  kill "$server_pid"; wait "$server_pid" 2>/dev/null || true
  server_pid=""
  grep -q "scheda" "$work/page.html" || { echo "the page $1 lists no product:" >&2; head -c 1500 "$work/page.html" >&2; exit 1; }
  echo "$cold $(spread < "$work/times.txt" | tr -d ' ') $(wc -c < "$work/page.html")" \
    "$(grep -o '<a class="numero"' "$work/page.html" | wc -l)" \
    "$(( (rss1 - rss0) / 1024 )) $((hwm / 1024)) $cpu"
}

# The median time of a query run 20 times after 3, in one client session.
bare_sql() {   # query
  local script=""
  for _ in $(seq 1 $((warmup + requests))); do script="$script$1
"; done
  if [ "$engine" = sqlite ]; then
    printf '.timer on\n%s' "$script" | run_sql | awk '/^Run Time:/ { print $4 * 1000 }'
  else
    printf '\\timing on\n%s' "$script" | run_sql | awk '/^Time:/ { print $2 }'
  fi | tail -n "$requests" | sort -g | awk '{ v[NR] = $1 } END { printf "%.2f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The fastest way to the category page's visible data: the list's count
# from the category's own rows, and the page's rows with their names and
# prices, walked in the list's order by its index (a category of no more
# than 2,000 products: read from its rows and sorted).
category_sql() {   # category page
  local clause="EXISTS (SELECT 1 FROM CategorieProdotti WHERE CategorieProdotti.IDProdotto=Prodotti.ID AND CategorieProdotti.IDCategoria=$1)"
  local counted="Prodotti.ID IN (SELECT IDProdotto FROM CategorieProdotti WHERE IDCategoria=$1)"
  [ "$1" = "$small" ] && clause="$counted"
  # SQLite's planner is kept off the base-product index, as the shop does.
  local base="Prodotti.IDProdottoBase=0"
  [ "$engine" = sqlite ] && base="+$base"
  local from="FROM Prodotti WHERE Prodotti.Attivo=1 AND $base"
  local page="SELECT Prodotti.ID $from AND $clause ORDER BY Prodotti.Ordine, Prodotti.ID LIMIT 7 OFFSET $(( ($2 - 1) * 6 ))"
  echo "SELECT (SELECT COUNT(*) $from AND $counted), (SELECT COUNT(*) FROM ($page) p), (SELECT COUNT(*) FROM ProdottiLingue WHERE IDProdotto IN ($page));"
}

search_sql() {   # word
  local where="FROM ParoleChiave WHERE ParoleChiave.Attivo=1 AND ParoleChiave.CodiceLingua='it' AND LOWER(ParoleChiave.Keywords) LIKE '%$1%'"
  echo "SELECT (SELECT COUNT(*) $where), (SELECT COUNT(*) FROM (SELECT ParoleChiave.ID $where ORDER BY ParoleChiave.Tipo, ParoleChiave.IDRecord, ParoleChiave.ID LIMIT 10) p);"
}

: > "$work/table.txt"
for engine in $engines; do
  if [ "$engine" = postgres ]; then
    for need in "$pgbin/initdb" "$pgbin/pg_ctl"; do
      [ -x "$need" ] || { echo "missing $need" >&2; exit 1; }
    done
  fi
  for n in $sizes; do
    echo "$engine, $n products:"
    make_shop "$n"
    middle=$(( (n / 6 + 1) / 2 ))
    while IFS='|' read -r name path query; do
      echo "$name" | grep -Eq "$pages" || continue
      read -r cold spreadv size links growth peak cpu <<< "$(measure_page "$path")"
      bare="—"; ratio="—"
      if [ -n "$query" ]; then
        bare="$(bare_sql "$query")"
        ratio="$(awk -v s="$spreadv" -v b="$bare" 'BEGIN { split(s, t, "/"); printf "%.1f", t[2] / b }')"
      fi
      printf '%-8s %8s | %-28s | %7s | %-24s | %6s | %9s | %5s | %6s MB | %5s MB | %7s | %6s | %s\n' \
        "$engine" "$n" "$name" "$cold" "$spreadv" "$cpu" "$size" "$links" "$growth" "$peak" "$bare" "$ratio" \
        "$(uptime | sed 's/.*load average: //')" | tee -a "$work/table.txt"
    done <<PAGES
home page|/default.asp|
category of $n, page 1|/categoria.asp?IDCategoria=$big|$(category_sql "$big" 1)
category of $n, page $middle|/categoria.asp?IDCategoria=$big&Page=$middle|$(category_sql "$big" "$middle")
category of $small_size, page 1|/categoria.asp?IDCategoria=$small|$(category_sql "$small" 1)
search finding $n|/ricerca.asp?Action=i&ParoleChiave=scalatutti|$(search_sql scalatutti)
search finding 10|/ricerca.asp?Action=i&ParoleChiave=q000042z|$(search_sql q000042z)
PAGES
    [ -n "$keep" ] || rm -rf "$shop"
  done
done

echo
echo "engine   products | page                         | cold ms | min / median / max ms    | CPU ms | bytes     | links | RSS growth | peak RSS | bare SQL ms | ratio | load 1 5 15"
cat "$work/table.txt"
echo "(each page: a fresh qtr50d with 4 page threads, one returning visitor, $warmup requests of warm-up of which the first is cold, then $requests; $(nproc) cores)"

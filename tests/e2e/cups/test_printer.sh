#!/usr/bin/env bash
# A private CUPS scheduler with one queue that writes every job, as PDF of the page size asked
# for, to a file: the test printer for print tests.
#
#   test_printer.sh start DIR [QUEUE]   start cupsd under DIR, add QUEUE (default "VeskTest"),
#                                       wait until it accepts jobs; writes DIR/env
#   test_printer.sh stop DIR            end that cupsd
#
# DIR/env sets CUPS_SERVER (the scheduler's socket) and VESK_TEST_PRINTER_OUT (the job file);
# `source DIR/env` before starting a client. The scheduler also listens on 127.0.0.1:PORT
# (PORT from $VESK_CUPS_PORT, else a free one), written to DIR/port. With VESK_CUPS_OWNER_PID set,
# the scheduler is also ended when that process ends (a test killed before it could stop it).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cmd="${1:-}"; dir="${2:-}"
[ -n "$cmd" ] && [ -n "$dir" ] || { echo "usage: $0 start|stop DIR [QUEUE]" >&2; exit 2; }

free_port() {
  local p
  for _ in $(seq 1 50); do
    p=$((20000 + RANDOM % 20000))
    (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null || { echo "$p"; return; }
  done
  echo "no free port" >&2; return 1
}

stop() {
  if [ -f "$dir/cupsd.pid" ]; then
    local pid; pid="$(cat "$dir/cupsd.pid")"
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
    rm -f "$dir/cupsd.pid"
  fi
}

start() {
  local queue="${3:-VeskTest}"
  mkdir -p "$dir"
  dir="$(cd "$dir" && pwd)"
  stop
  rm -rf "$dir/etc" "$dir/spool" "$dir/cache" "$dir/state" "$dir/log" "$dir/out"
  mkdir -p "$dir/etc/ppd" "$dir/spool/tmp" "$dir/cache" "$dir/state" "$dir/log" "$dir/out"
  # Filters and the scheduler's helpers run as lp; they need to reach the spool and the output.
  chmod 0777 "$dir/out" "$dir/spool/tmp"
  chmod 0755 "$dir"

  local port="${VESK_CUPS_PORT:-$(free_port)}"
  echo "$port" > "$dir/port"
  cat > "$dir/etc/cupsd.conf" <<CONF
Listen $dir/cups.sock
Listen 127.0.0.1:$port
LogLevel warn
Browsing No
DefaultAuthType None
WebInterface No
MaxJobs 0
PreserveJobHistory Yes
<Location />
  Order allow,deny
  Allow localhost
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  cat > "$dir/etc/cups-files.conf" <<CONF
FileDevice Yes
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
Sandboxing Relaxed
CONF

  # No systemd here: run the scheduler in the foreground, in the background of this shell.
  setsid cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" \
    >"$dir/log/cupsd.out" 2>&1 < /dev/null &
  echo $! > "$dir/cupsd.pid"

  if [ -n "${VESK_CUPS_OWNER_PID:-}" ]; then
    local owner="$VESK_CUPS_OWNER_PID" cupsd_pid; cupsd_pid="$(cat "$dir/cupsd.pid")"
    setsid bash -c 'while kill -0 "$1" 2>/dev/null && kill -0 "$2" 2>/dev/null; do sleep 1; done
                    kill "$2" 2>/dev/null' watch "$owner" "$cupsd_pid" >/dev/null 2>&1 < /dev/null &
  fi

  export CUPS_SERVER="$dir/cups.sock"
  local up=""
  for _ in $(seq 1 100); do
    if lpstat -r 2>/dev/null | grep -q "is running"; then up=1; break; fi
    kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$up" ]; then
    echo "cupsd did not start; see $dir/log" >&2
    cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null || true
    stop; return 1
  fi

  lpadmin -p "$queue" -E -v "file://$dir/out/job.pdf" -P "$here/test_printer.ppd" \
    -D "Vesk test printer" -o printer-error-policy=abort-job
  lpadmin -d "$queue"
  for _ in $(seq 1 50); do
    lpstat -a "$queue" 2>/dev/null | grep -q "accepting" && break
    sleep 0.1
  done

  cat > "$dir/env" <<ENV
export CUPS_SERVER="$dir/cups.sock"
export VESK_TEST_PRINTER="$queue"
export VESK_TEST_PRINTER_OUT="$dir/out/job.pdf"
ENV
  cat "$dir/env"
}

case "$cmd" in
  start) start "$@" ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop DIR [QUEUE]" >&2; exit 2 ;;
esac

#!/usr/bin/env bash
# What a UI Automation client hears from tarvol.exe under Wine: the
# program's announcements as notification events. In a private display
# (DISPLAY must be one) and a fresh prefix, tarvol.exe starts with Wine's
# trace of UI Automation on; uia_notifications.exe takes its window's
# element, as a screen reader does, asks for its notification events and
# presses S, whose announcement is the state of the game (none begun yet):
#   uia_test.sh FOLDER CLIENT PREFIX
# FOLDER holds tarvol.exe, CLIENT is uia_notifications.exe, PREFIX the
# prefix's folder (made afresh and deleted). Where Wine delivers the event,
# the client's text is checked; where Wine's UiaRaiseNotificationEvent is a
# stub that reaches no client (Wine 10), the program's call is checked in
# Wine's trace instead: a provider, the kind Other, the most recent one
# important, the text and the activity. Ends with status 77 (skipped) where
# Wine's uiautomationcore.dll has no UiaRaiseNotificationEvent (Wine 8.0).
set -euo pipefail
[[ $# -eq 3 ]] || { echo "usage: $0 FOLDER CLIENT PREFIX" >&2; exit 2; }
folder=$1 client=$2 prefix=$3
wine=$(dirname "$0")/wine.sh
expected="Гру ще не почато: оберіть у меню Game пункт New."
activity=Tarvol.Announcement
out=$prefix.out
trace=$prefix.trace

bash "$wine" create "$prefix" > /dev/null 2>&1
trap 'bash "$wine" remove "$prefix" || true' EXIT
status=0
bash "$wine" run "$prefix" "$client" --lookup || status=$?
if [[ $status -eq 77 ]]; then
  echo "SKIP: this Wine's uiautomationcore.dll does not export UiaRaiseNotificationEvent ($("${WINE:-wine}" --version 2>/dev/null || true)); a Wine that does (Wine 10, Debian 13) runs this test"
  exit 77
fi
[[ $status -eq 0 ]] || { echo "FAIL: the client's look-up ended with status $status"; exit 1; }

TARVOL_WINE_DEBUG=-all,fixme+uiautomation bash "$wine" run "$prefix" "$folder/tarvol.exe" 2> "$trace" &
program=$!
bash "$wine" run "$prefix" "$client" "Tarvol v.1.0" s 60 > "$out" 2>&1 &
listener=$!
# Until the program's call shows in the trace or the client ends: with its
# event, or having waited its time for the window and then for the event.
call=
while :; do
  call=$(grep -a -m1 'UiaRaiseNotificationEvent' "$trace" || true)
  [[ -n $call ]] && break
  kill -0 "$listener" 2> /dev/null || break
  sleep 0.05
done
kill -0 "$listener" 2> /dev/null || { wait "$listener" || true; }
echo "client:"; sed 's/^/  /' "$out"
[[ -n $call ]] && echo "Wine's trace: $call"
kill "$program" 2> /dev/null || true

if grep -q '^notification 4 1 ' "$out"; then
  line=$(grep -m1 '^notification 4 1 ' "$out")
  [[ $line == "notification 4 1 $activity $expected" ]] ||
    { echo "FAIL: the notification event said '$line', not '$expected' ($activity)"; exit 1; }
  echo "PASS: the client heard the summary as a notification event"
  exit 0
fi
[[ -n $call ]] || { echo "FAIL: no notification event reached the client, and the program raised none"; exit 1; }
[[ $call == *': stub'* ]] ||
  { echo "FAIL: Wine raised the notification event, and the client heard no text of it (above)"; exit 1; }
# Wine's debugstr_w: printable ASCII as it is, every other character as a
# backslash and four hex digits, and "..." after the quote when cut short.
python3 - "$call" "$expected" "$activity" <<'PY'
import re, sys
call, expected, activity = sys.argv[1:]
match = re.search(r'UiaRaiseNotificationEvent \(([0-9A-Fa-f]+), (-?\d+), (-?\d+), '
                  r'L"((?:[^"\\]|\\.)*)"(\.\.\.)?, L"((?:[^"\\]|\\.)*)"\)', call)
if not match:
    sys.exit(f"FAIL: the trace's call is not as Wine prints it: {call}")
def text(quoted):
    return re.sub(r'\\([0-9a-fA-F]{4}|.)',
                  lambda m: chr(int(m[1], 16)) if len(m[1]) == 4 else {'n': '\n', 't': '\t'}.get(m[1], m[1]), quoted)
provider, kind, processing, display, cut, said_activity = match.groups()
display, said_activity = text(display), text(said_activity)
faults = []
if int(provider, 16) == 0: faults.append("no provider")
if kind != "4": faults.append(f"kind {kind}, not NotificationKind_Other (4)")
if processing != "1": faults.append(f"processing {processing}, not NotificationProcessing_ImportantMostRecent (1)")
if not (display == expected or (cut and len(display) >= 40 and expected.startswith(display))):
    faults.append(f"the text '{display}'{' (cut short)' if cut else ''}, not '{expected}'")
if said_activity != activity: faults.append(f"the activity '{said_activity}', not '{activity}'")
if faults:
    sys.exit("FAIL: the program raised the notification event with " + "; ".join(faults))
print(f"PASS: the program raised the summary as a notification event ('{display}'{'...' if cut else ''}); "
      "this Wine's UiaRaiseNotificationEvent is a stub that reaches no client")
PY

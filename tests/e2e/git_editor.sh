# NEB as git's editor in a repository whose path is over 100 characters:
# git hands the editor the long path of COMMIT_EDITMSG, and the commit is
# made with the message typed.
source "$(dirname "$0")/lib.sh"

repo="$E2E_DIR/$(printf 'r%.0s' {1..60})/$(printf 's%.0s' {1..60})"
mkdir -p "$repo"
[ "${#repo}" -gt 100 ] || fail "the path is short: $repo"
git -C "$repo" init -q
git -C "$repo" config user.name "NEB Test"
git -C "$repo" config user.email "neb@example.invalid"
printf 'hello\n' > "$repo/hello.txt"
git -C "$repo" add hello.txt

start_terminal
type_text "cd '$repo' && GIT_EDITOR='$NEB' git commit; echo \"git ended \$?\""
type_keys Enter
wait_for 'Please enter the commit message'
# The message on a line of its own, whatever the line ends of git's file.
type_text "iFix the widget"
type_keys Enter Escape
sleep 0.2
type_keys C-x
wait_for 'git ended 0'
[ "$(git -C "$repo" log -1 --format=%s)" = "Fix the widget" ] || fail "commit: $(git -C "$repo" log -1 --format=%s 2>&1)"
echo "1 passed, 0 failed"

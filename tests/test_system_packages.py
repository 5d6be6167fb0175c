"""tools/system-packages, run against stand-ins for dpkg-query, apt-get, id and cmake.

The search path holds only the stand-ins, so every case decides what is
installed, who runs the script and which commands exist; nothing on the
machine is asked or changed.
"""

import pathlib
import shutil
import subprocess

import pytest

SCRIPT = pathlib.Path(__file__).resolve().parent.parent / "tools" / "system-packages"
BASH = shutil.which("bash")
PACKAGES = ["libgmp-dev", "libmpfr-dev", "libmpc-dev", "libflint-arb-dev"]

# dpkg-query -W -f='${Status}': a known package prints its status; one that
# was never installed prints nothing and fails.
STAND_INS = {
    "dpkg-query": """
        package="${@: -1}"
        case " $REMOVED " in *" $package "*) printf 'deinstall ok config-files'; exit 0;; esac
        case " $UNKNOWN " in *" $package "*) echo "no packages found matching $package" >&2; exit 1;; esac
        printf 'install ok installed'
    """,
    "apt-get": 'echo "$DEBIAN_FRONTEND $*" >> "$APT_LOG"',
    "id": 'echo "$USER_ID"',
    "cmake": "",
    # Knows the packages of $KNOWN only.
    "apt-cache": 'case " $KNOWN " in *" ${@: -1} "*) exit 0;; esac; exit 100',
}


def run(tmp_path, arguments=(), removed="", unknown="", user_id="0", without=("apt-cache",), known=""):
    bin_dir = tmp_path / "bin"
    bin_dir.mkdir()
    for name, body in STAND_INS.items():
        if name not in without:
            stand_in = bin_dir / name
            stand_in.write_text("#!{}\n{}\n".format(BASH, body))
            stand_in.chmod(0o755)
    log = tmp_path / "apt.log"
    done = subprocess.run(
        [BASH, str(SCRIPT)] + list(arguments), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
        universal_newlines=True, timeout=30,
        env={"PATH": str(bin_dir), "REMOVED": removed, "UNKNOWN": unknown, "USER_ID": user_id,
             "APT_LOG": str(log), "KNOWN": known})
    apt_calls = log.read_text().splitlines() if log.exists() else []
    return done, apt_calls


pytestmark = pytest.mark.skipif(BASH is None, reason="needs bash")


@pytest.mark.parametrize("arguments, removed, unknown, without, installed", [
    ((), "", "libmpfr-dev", (), "libmpfr-dev"),
    ((), "libgmp-dev", "libmpc-dev", (), "libgmp-dev libmpc-dev"),
    (("--tests",), "libgtest-dev", "", (), "libgtest-dev"),
    (("--tests",), "", "cmake", ("cmake", "apt-cache"), "cmake"),
    ((), "", "libflint-arb-dev", ("apt-cache",), "libflint-arb-dev"),
    # The Python test run needs no GoogleTest.
    ((), "", "libgtest-dev", (), None),
    ((), "", "", (), None),
    (("--tests",), "", "", (), None),
])
def test_root_installs_only_what_is_missing(tmp_path, arguments, removed, unknown, without,
                                            installed):
    done, apt_calls = run(tmp_path, arguments, removed=removed, unknown=unknown,
                          without=without)
    assert done.returncode == 0, done.stderr
    if installed is None:
        assert apt_calls == []
    else:
        assert apt_calls == ["noninteractive update -qq",
                             "noninteractive install -y -qq " + installed]


@pytest.mark.parametrize("user_id, without", [("1000", ()), ("0", ("apt-get",))])
def test_without_apt_it_names_the_packages(tmp_path, user_id, without):
    done, apt_calls = run(tmp_path, ["--tests"], unknown="libmpc-dev libgtest-dev",
                          user_id=user_id, without=without)
    assert done.returncode == 1
    assert apt_calls == []
    assert "sudo apt-get install libmpc-dev libgtest-dev" in done.stderr
    assert "brew install libmpc googletest" in done.stderr


@pytest.mark.parametrize("known, installed", [
    ("libflint-arb-dev", "libflint-arb-dev"),  # Debian 12: Arb beside FLINT 2
    ("libflint-dev", "libflint-dev"),          # FLINT 3 holds Arb
])
def test_the_arb_package_is_the_one_that_apt_knows(tmp_path, known, installed):
    done, apt_calls = run(tmp_path, unknown="libflint-arb-dev libflint-dev", without=(), known=known)
    assert done.returncode == 0, done.stderr
    assert apt_calls == ["noninteractive update -qq", "noninteractive install -y -qq " + installed]


def test_without_apt_it_names_flint_for_homebrew(tmp_path):
    done, _ = run(tmp_path, unknown="libflint-arb-dev", user_id="1000")
    assert done.returncode == 1
    assert "sudo apt-get install libflint-arb-dev" in done.stderr
    assert "brew install flint" in done.stderr


def test_without_dpkg_it_leaves_the_search_to_the_build(tmp_path):
    done, apt_calls = run(tmp_path, unknown=" ".join(PACKAGES), without=("dpkg-query",))
    assert (done.returncode, done.stderr, apt_calls) == (0, "", [])


def test_an_unknown_argument_is_refused(tmp_path):
    done, apt_calls = run(tmp_path, ["--python-only"])
    assert done.returncode == 2
    assert "usage" in done.stderr
    assert apt_calls == []

# Set-up and everyday commands. `make deps` (as root) installs the packages;
# `make run` builds the program and starts it; `make test` builds and runs
# every test. Run as a normal user, they name what is missing.
# Root working in another user's checkout builds in folders of its own, so
# that the owner's build/ never gets files the owner cannot write.
ifeq ($(shell id -u),0)
ifneq ($(shell stat -c %u .),0)
FOREIGN  := -root
endif
endif
BUILD    ?= build$(FOREIGN)
KASSE    ?= ~/Kassenbuch
PREFIX   ?= /usr/local
# A leading ~ is the home directory also where the shell did not expand it.
home_path = $(patsubst ~/%,$(HOME)/%,$(patsubst ~,$(HOME),$(1)))
KASSE_DIR   = $(call home_path,$(KASSE))
PREFIX_PATH = $(abspath $(call home_path,$(PREFIX)))
JOBS     ?= $(shell nproc 2>/dev/null || echo 2)
# The packages of each step; `make deps` installs them all.
RUN_PACKAGES     := cmake g++ make pkg-config libncurses-dev libcairo2-dev nettle-dev \
                    fonts-dejavu-core
INSTALL_PACKAGES := $(RUN_PACKAGES) scdoc groff-base
DEB_PACKAGES     := $(INSTALL_PACKAGES) dpkg-dev file lintian
# The tests also build the package, complete in bash and print through a CUPS
# server of their own to a PDF printer.
TEST_PACKAGES    := $(DEB_PACKAGES) googletest libgtest-dev libgmock-dev libbenchmark-dev tmux man-db \
                    poppler-utils hledger ledger python3 clang-tidy clang-format bash-completion cups \
                    printer-driver-cups-pdf time
# The programs the benchmarks measure against.
BENCH_PACKAGES   := $(TEST_PACKAGES) paps ghostscript
PACKAGES          = $(sort $(TEST_PACKAGES) $(DEB_PACKAGES) $(BENCH_PACKAGES))
# Extras: the sanitizer build that `make test` runs as well, `make soak` and `make fuzz`.
ASAN_BUILD    ?= build-asan$(FOREIGN)
FUZZ_BUILD    ?= build-fuzz
FUZZ_PACKAGES := clang libclang-rt-14-dev
FUZZ_TIME     ?= 60
FUZZ_TARGETS  := monthfile settings keyfile dir_order pdf changelog
SOAK_SEEDS    ?= 2000
SOAK_KEYS     ?= 1000
# `make bench BENCH_FILTER=PeakMemory` runs the benchmarks of that name only.
BENCH_FILTER  ?=
MAKEFLAGS += --no-print-directory
# Where `make install` notes what it installed (the files, then the folders
# it made, ending in /): inside the install, so that `make uninstall` with
# the same PREFIX and DESTDIR finds it from any checkout or build folder,
# also after `make clean`, and removes exactly that, the list with it.
INSTALL_LIST = $(PREFIX_PATH)/share/tarumbello/installed.txt

.PHONY: all deps program build run test tidy format-check bench install uninstall deb clean soak fuzz fuzz-deps picture pictures

all: program

# Installs the missing ones of the packages $(1) as root, or prints the
# line that does it and stops.
define install_missing
	@missing=""; \
	for p in $(1); do \
	  dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; \
	  else \
	    echo "Missing packages:$$missing. Install them as root: su -c 'apt-get install -y$$missing' (or with sudo)"; \
	    exit 1; \
	  fi; \
	fi
endef

# Configures the build folder $(1) (extra CMake arguments $(2)); with a
# third argument only when it was never configured (the build itself
# configures again when CMakeLists.txt changes), so that root can install
# from a user's finished build without writing into it. A folder that
# cannot be written (one that `make run` as root made) is named in one line
# instead of a CMake error; the list that `make install` as root has CMake
# write into it for a moment is no obstacle.
define configure
	@if [ "$$(id -u)" != 0 ]; then \
	  other=$$(find "$(1)" -name install_manifest.txt -prune -o \
	    \( ! -user "$$(id -u)" -o ! -writable \) -print -quit 2>/dev/null); \
	  if [ -n "$$other" ]; then \
	    echo "$(1)/ is not writable for $$(id -un) (it belongs to $$(stat -c %U "$$other")): remove it with su -c 'rm -rf $(abspath $(1))' or build elsewhere with make BUILD=$(1)-$$(id -un)"; \
	    exit 1; \
	  fi; \
	  if [ ! -e "$(1)" ] && [ ! -w . ]; then \
	    echo "$(CURDIR) is not writable for $$(id -un): clone it into your home folder"; exit 1; \
	  fi; \
	fi
	@$(if $(3),[ -f $(1)/CMakeCache.txt ] || )cmake -S . -B $(1) $(2) >/dev/null
endef

deps:
	$(call install_missing,$(PACKAGES))

fuzz-deps:
	$(call install_missing,$(TEST_PACKAGES) $(FUZZ_PACKAGES))

# What `make install` installs: the program and its man page.
program:
	$(call install_missing,$(INSTALL_PACKAGES))
	$(call configure,$(BUILD),,once)
	@cmake --build $(BUILD) -j $(JOBS) --target program man

# Everything: the program, the man page, the tests and the benchmarks, with
# compiler warnings as errors.
build:
	$(call install_missing,$(TEST_PACKAGES))
	$(call configure,$(BUILD),-DTARUMBELLO_WERROR=ON)
	@cmake --build $(BUILD) -j $(JOBS)

# clang-tidy over the program's sources with the checks of .clang-tidy
# (likely bugs and needless copies); any finding fails.
tidy: build
	@log=$$(mktemp); trap 'rm -f "$$log"' EXIT; \
	if run-clang-tidy -p $(BUILD) -quiet -j $(JOBS) "$(CURDIR)/src/" >"$$log" 2>&1; then \
	  echo "clang-tidy: $$(grep -c '^clang-tidy' "$$log") files without findings"; \
	else \
	  grep -v -e '^clang-tidy-[0-9]* ' -e 'warnings generated' -e '^Suppressed ' \
	    -e '^Use -header-filter' "$$log"; \
	  exit 1; \
	fi

# Every C++ source formatted as .clang-format says (a check only: it
# changes nothing; `clang-format -i FILE` formats a file).
format-check:
	$(call install_missing,clang-format)
	@files=$$(git ls-files -- '*.cpp' '*.h' 2>/dev/null || find src tests bench fuzz tools -name '*.cpp' -o -name '*.h'); \
	if clang-format --dry-run --Werror $$files; then \
	  echo "clang-format: $$(echo $$files | wc -w) files formatted"; \
	else \
	  echo "clang-format: format the files above with clang-format -i"; exit 1; \
	fi

# The program alone, then started in the cash book folder, which it names
# first: the installed program works in the folder it is started in, so the
# months of `make run` are found only here.
run:
	$(call install_missing,$(RUN_PACKAGES))
	$(call configure,$(BUILD),,once)
	@cmake --build $(BUILD) -j $(JOBS) --target program
	@mkdir -p "$(KASSE_DIR)"
	@echo "make run: the cash book in $(KASSE_DIR) (KASSE=DIR for another folder)"
	@cd "$(KASSE_DIR)" && "$(abspath $(BUILD))/tarumbello"

test: build tidy format-check
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	$(call configure,$(ASAN_BUILD),-DTARUMBELLO_SANITIZE=ON)
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# The long random-key soak on the sanitizer build: SOAK_SEEDS seeds of
# SOAK_KEYS keys, shared out over $(JOBS) processes.
soak:
	$(call install_missing,$(TEST_PACKAGES))
	$(call configure,$(ASAN_BUILD),-DTARUMBELLO_SANITIZE=ON)
	@cmake --build $(ASAN_BUILD) -j $(JOBS) --target tarumbello_tests
	@logs=$$(mktemp -d); trap 'rm -rf "$$logs"' EXIT; \
	per=$$(( ($(SOAK_SEEDS) + $(JOBS) - 1) / $(JOBS) )); pids=""; \
	for i in $$(seq 0 $$(( $(JOBS) - 1 ))); do \
	  first=$$(( 1 + i * per )); [ $$first -le $(SOAK_SEEDS) ] || break; \
	  n=$$per; [ $$(( first + n - 1 )) -le $(SOAK_SEEDS) ] || n=$$(( $(SOAK_SEEDS) - first + 1 )); \
	  TARUMBELLO_SOAK_FIRST_SEED=$$first TARUMBELLO_SOAK_SEEDS=$$n \
	  TARUMBELLO_SOAK_KEYS=$(SOAK_KEYS) $(ASAN_BUILD)/tarumbello_tests \
	    --gtest_filter='Soak.*' >"$$logs/$$i.log" 2>&1 & pids="$$pids $$!"; \
	done; \
	status=0; for p in $$pids; do wait $$p || status=1; done; \
	for f in "$$logs"/*.log; do \
	  grep -q '\[  PASSED  \] 1 test' "$$f" || { cat "$$f"; status=1; }; \
	done; \
	cat "$$logs"/*.log | awk '/^soak:/ { for (i = 1; i <= NF; ++i) if ($$i ~ /^[0-9]+$$/) n[i] += $$i } \
	  END { printf "soak: %d seeds x $(SOAK_KEYS) keys: %d keys, %d at the booking commands, " \
	    "%d with a refused booking, %d in file dialogs, %d with the file error message, " \
	    "%d month files and %d key files read back\n", \
	    n[2], n[7], n[9], n[16], n[21], n[25], n[31], n[35] }'; \
	exit $$status

# A line of 2 MB through the three readers once (too slow to fuzz on), then
# each fuzzer over a scratch copy of its seed corpus (the checked-in corpus is
# never written) for FUZZ_TIME seconds, all at once; inputs that break one are
# kept in $(FUZZ_BUILD)/crashes/.
fuzz: fuzz-deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DTARUMBELLO_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	@work=$$(mktemp -d); trap 'rm -rf "$$work"' EXIT; \
	mkdir -p $(FUZZ_BUILD)/crashes; pids=""; \
	for t in $(FUZZ_TARGETS); do \
	  mkdir -p "$$work/$$t"; cp fuzz/corpus/$$t/* "$$work/$$t/"; \
	done; \
	{ printf 'Firma '; head -c 2000000 /dev/zero | tr '\0' 'x'; printf '\r\n 1 \r\n'; } \
	  >"$$work/long-line"; \
	for t in monthfile settings keyfile; do \
	  $(FUZZ_BUILD)/$${t}_fuzz "$$work/long-line" >"$$work/$$t-long.log" 2>&1 \
	    && echo "$$t: a line of 2 MB read" \
	    || { echo "$$t: FAILED on a line of 2 MB"; tail -40 "$$work/$$t-long.log"; exit 1; }; \
	done; \
	for t in $(FUZZ_TARGETS); do \
	  $(FUZZ_BUILD)/$${t}_fuzz -max_total_time=$(FUZZ_TIME) -timeout=20 \
	    -artifact_prefix=$(abspath $(FUZZ_BUILD))/crashes/$$t- "$$work/$$t" \
	    >"$$work/$$t.log" 2>&1 & pids="$$pids $$!"; \
	done; \
	status=0; for p in $$pids; do wait $$p || status=1; done; \
	for t in $(FUZZ_TARGETS); do \
	  if grep -q '^Done [0-9]* runs' "$$work/$$t.log"; then \
	    echo "$$t: $$(grep '^Done [0-9]* runs' "$$work/$$t.log")"; \
	  else \
	    echo "$$t: FAILED"; grep -v '^#[0-9]' "$$work/$$t.log" | tail -60; status=1; \
	  fi; \
	done; \
	exit $$status

bench:
	$(call install_missing,$(BENCH_PACKAGES))
	$(call configure,$(BUILD))
	@cmake --build $(BUILD) -j $(JOBS)
	@$(BUILD)/tarumbello_bench $(if $(BENCH_FILTER),--benchmark_filter=$(BENCH_FILTER))

# Page 1 of the sample month's PDF and of its year report as the pictures in
# the README.
picture:
	$(call install_missing,$(INSTALL_PACKAGES) poppler-utils)
	@$(MAKE) program
	@work=$$(mktemp -d); trap 'rm -rf "$$work"' EXIT; \
	cp docs/MAI26.TRM "$$work/" && \
	(cd "$$work" && "$(CURDIR)/$(BUILD)/tarumbello" --print --printer-type 1 MAI26.TRM -o MAI26.pdf) && \
	pdftoppm -png -r 60 -f 1 -l 1 -singlefile "$$work/MAI26.pdf" docs/statement && \
	(cd "$$work" && "$(CURDIR)/$(BUILD)/tarumbello" --report -o JAHR.pdf MAI26.TRM) && \
	pdftoppm -png -r 60 -f 1 -l 1 -singlefile "$$work/JAHR.pdf" docs/report && \
	echo "docs/statement.png docs/report.png"

# The README's pictures of the main screens, drawn from the cells the program
# shows when run headless over the sample files (docs/screen-*.png), then the
# statement page.
pictures:
	$(call install_missing,$(RUN_PACKAGES))
	$(call configure,$(BUILD),,once)
	@cmake --build $(BUILD) -j $(JOBS) --target screen_pictures
	@$(BUILD)/tools/screen_pictures docs docs/MAI26.TRM docs/STANDARD.FTS
	@$(MAKE) picture

# The stripped program and its man page under $(DESTDIR)$(PREFIX). Where
# that is not writable, the one line says what to do instead. A trial
# install into a scratch folder first names the files and the folders the
# real one makes (CMake's own list in the build folder would be shared by
# installs running at once); a list from an earlier install there is kept in
# the new one, so that the folders that install made still go at
# `make uninstall`.
install:
	@dest="$(DESTDIR)$(PREFIX_PATH)"; d="$$dest"; \
	while [ ! -e "$$d" ]; do d=$$(dirname "$$d"); done; \
	writable=yes; [ -w "$$d" ] || writable=no; \
	for sub in bin share share/man share/man/man1 share/doc share/tarumbello libexec \
	    share/bash-completion share/bash-completion/completions; do \
	  [ ! -e "$$dest/$$sub" ] || [ -w "$$dest/$$sub" ] || writable=no; \
	done; \
	if [ $$writable = no ]; then \
	  echo "No write access to $$dest: install for yourself with make install PREFIX=~/.local (or as root)"; \
	  exit 1; \
	fi
	@$(MAKE) program
	@exec 9>"$(BUILD)/.install-lock" && flock 9; \
	stage=$$(mktemp -d); trap 'rm -rf "$$stage"' EXIT; \
	list="$(DESTDIR)$(INSTALL_LIST)"; \
	DESTDIR="$$stage/root" cmake --install $(BUILD) --prefix "$(PREFIX_PATH)" >/dev/null || exit 1; \
	mkdir -p "$$(dirname "$$stage/root$(INSTALL_LIST)")"; \
	(cd "$$stage/root" && find . -mindepth 1 -type d) | sed 's|^\.||' | while IFS= read -r d; do \
	  [ -d "$(DESTDIR)$$d" ] || echo "$$d/"; \
	done > "$$stage/folders"; \
	(cd "$$stage/root" && find . -mindepth 1 ! -type d) | sed 's|^\.||' > "$$stage/files"; \
	if [ -f "$$list" ]; then \
	  grep '/$$' "$$list" >> "$$stage/folders"; grep -v '/$$' "$$list" >> "$$stage/files"; \
	fi; \
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX_PATH)" --strip || exit 1; \
	mkdir -p "$$(dirname "$$list")" || exit 1; \
	{ { cat "$$stage/files"; echo "$(INSTALL_LIST)"; } | grep . | LC_ALL=C sort -u; \
	  echo; LC_ALL=C sort -ru "$$stage/folders"; } > "$$list.new" && mv "$$list.new" "$$list"

# Removes the files that `make install` with the same PREFIX and DESTDIR
# installed, then its list, then the folders it made, where they are empty
# now. Only files under PREFIX are removed, whatever the list says; where
# one cannot be removed, the list stays for another try.
uninstall:
	@list="$(DESTDIR)$(INSTALL_LIST)"; \
	if [ ! -f "$$list" ]; then \
	  echo "Nothing installed under $(DESTDIR)$(PREFIX_PATH) by make install: there is no $$list"; \
	  exit 1; \
	fi; \
	failed=no; \
	while IFS= read -r f || [ -n "$$f" ]; do \
	  case "$$f" in \
	    "$(INSTALL_LIST)"|""|*/) ;; \
	    "$(PREFIX_PATH)"/*) \
	      if rm -f "$(DESTDIR)$$f"; then echo "removed $(DESTDIR)$$f"; else failed=yes; fi;; \
	  esac; \
	done < "$$list"; \
	if [ $$failed = yes ]; then echo "Not all removed; $$list stays for another try"; exit 1; fi; \
	folders=$$(grep '/$$' "$$list"); rm -f "$$list" && echo "removed $$list"; \
	printf '%s\n' "$$folders" | while IFS= read -r d; do \
	  [ -z "$$d" ] || ! rmdir "$(DESTDIR)$$d" 2>/dev/null || echo "removed $(DESTDIR)$$d"; \
	done

# The Debian package tarumbello_<version>_<arch>.deb in this folder, checked
# with lintian.
deb:
	$(call install_missing,$(DEB_PACKAGES))
	@$(MAKE) program
	@rm -rf $(BUILD)/deb
	@cpack --config $(BUILD)/CPackConfig.cmake -B $(BUILD)/deb >/dev/null
	@cp $(BUILD)/deb/tarumbello_*.deb .
	@lintian --fail-on error $$(ls $(BUILD)/deb/tarumbello_*.deb)
	@ls tarumbello_*.deb

clean:
	@rm -rf $(BUILD)

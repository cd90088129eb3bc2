# Set-up and everyday commands. `make run` and `make test` install what the build needs.
BUILD    ?= build
KASSE    ?= $(CURDIR)/kasse
# A leading ~/ is the home directory also where the shell did not expand it.
KASSE_DIR = $(patsubst ~/%,$(HOME)/%,$(KASSE))
JOBS     ?= $(shell nproc 2>/dev/null || echo 2)
PACKAGES := cmake g++ make pkg-config libncurses-dev googletest libgtest-dev libbenchmark-dev tmux \
            libcairo2-dev fonts-dejavu-core poppler-utils \
            hledger ledger python3
# Only for the PDF benchmark's comparison, which says "skipped" without them.
BENCH_PACKAGES := paps ghostscript
PREFIX   ?= /usr/local
# Extras: the sanitizer build that `make test` runs as well, `make soak` and `make fuzz`.
ASAN_BUILD    ?= build-asan
FUZZ_BUILD    ?= build-fuzz
FUZZ_PACKAGES := clang libclang-rt-14-dev
FUZZ_TIME     ?= 60
FUZZ_TARGETS  := monthfile settings keyfile dir_order pdf
SOAK_SEEDS    ?= 2000
SOAK_KEYS     ?= 1000

.PHONY: all deps build run test bench bench-deps install clean soak fuzz fuzz-deps picture

all: build

# Installs the missing ones of the packages $(1) as root, or prints the
# apt-get line and stops.
define install_missing
	@missing=""; \
	for p in $(1); do \
	  dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; \
	  else \
	    echo "Missing packages. Install them with:"; \
	    echo "  sudo apt-get install -y$$missing"; \
	    exit 1; \
	  fi; \
	fi
endef

deps:
	$(call install_missing,$(PACKAGES))

fuzz-deps: deps
	$(call install_missing,$(FUZZ_PACKAGES))

build: deps
	@cmake -S . -B $(BUILD) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@mkdir -p "$(KASSE_DIR)"
	@cd "$(KASSE_DIR)" && "$(CURDIR)/$(BUILD)/tarumbello"

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@cmake -S . -B $(ASAN_BUILD) -DTARUMBELLO_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# The long random-key soak on the sanitizer build: SOAK_SEEDS seeds of
# SOAK_KEYS keys, shared out over $(JOBS) processes.
soak: deps
	@cmake -S . -B $(ASAN_BUILD) -DTARUMBELLO_SANITIZE=ON >/dev/null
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
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) >/dev/null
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

bench-deps:
	$(call install_missing,$(BENCH_PACKAGES))

# Without paps and ghostscript (and without root to install them) the
# benchmarks run all the same; the PDF comparison says "skipped".
bench: build
	-@$(MAKE) --no-print-directory bench-deps
	@$(BUILD)/tarumbello_bench

# Page 1 of the sample month's PDF as the picture in the README.
picture: build
	@work=$$(mktemp -d); trap 'rm -rf "$$work"' EXIT; \
	cp docs/MAI26.TRM "$$work/" && \
	(cd "$$work" && "$(CURDIR)/$(BUILD)/tarumbello" --print --printer-type 1 MAI26.TRM -o MAI26.pdf) && \
	pdftoppm -png -r 60 -f 1 -l 1 -singlefile "$$work/MAI26.pdf" docs/statement && \
	echo "docs/statement.png"

install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	@rm -rf $(BUILD)

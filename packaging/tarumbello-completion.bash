# bash completion for tarumbello                           -*- shell-script -*-
# Installed as share/bash-completion/completions/tarumbello, where
# bash-completion loads it the first time tarumbello is completed.

_tarumbello()
{
    local cur prev words cword split
    _init_completion -s || return

    case $prev in
        --export)
            COMPREPLY=($(compgen -W 'csv journal datev' -- "$cur"))
            return
            ;;
        --printer-type)
            COMPREPLY=($(compgen -W '1 2 3' -- "$cur"))
            return
            ;;
        -o | --output)
            _filedir
            return
            ;;
        --skr)
            COMPREPLY=($(compgen -W '03 04' -- "$cur"))
            return
            ;;
        --title | --berater | --mandant | --kasse | --gegenkonto)
            return
            ;;
    esac
    $split && return

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--print --output --printer-type --pdf --title
            --export --berater --mandant --skr --kasse --gegenkonto --check
            --report --lock --log --info --help --version' -- "$cur"))
        return
    fi

    # Month files (any case of .TRM) and folders for the commands that read
    # months, but no file whose own name begins with a dot, which they
    # refuse; otherwise the one argument is the folder to work in.
    local word i
    for word in "${words[@]:1:cword-1}"; do
        case $word in
            --print | --export | --export=* | --check | --report | --lock | --log)
                _filedir '[Tt][Rr][Mm]'
                for i in "${!COMPREPLY[@]}"; do
                    [[ ${COMPREPLY[i]##*/} == .* && ! -d ${COMPREPLY[i]} ]] &&
                        unset -v 'COMPREPLY[i]'
                done
                return
                ;;
        esac
    done
    _filedir -d
} &&
    complete -F _tarumbello tarumbello

# ex: filetype=sh

# What the Depend view should find in a Python file, read from the file's syntax tree: for each unindented statement
# that assigns, the names that it assigns and, under each earlier definition that it reads, the statement's name.
import ast

def dotted(node):
    parts = []
    while isinstance(node, ast.Attribute):
        parts.append(node.attr); node = node.value
    if isinstance(node, ast.Name):
        parts.append(node.id); return ".".join(reversed(parts))
    return None

class Reads(ast.NodeVisitor):
    """The names a statement reads, in the order of the text, less those a lambda or comprehension binds."""
    def __init__(self):
        self.names = []; self.bound = []; self.local = [set()]
    def use(self, name):
        if name.split(".")[0] not in set().union(*self.local):
            self.names.append(name)
    def visit_Name(self, node):
        if isinstance(node.ctx, ast.Load): self.use(node.id)
    def visit_Attribute(self, node):
        name = dotted(node)
        if name is None: self.generic_visit(node)
        elif isinstance(node.ctx, ast.Load): self.use(name)
    def visit_NamedExpr(self, node):
        self.visit(node.value)
        if len(self.local) == 1: self.bound.append(node.target.id)
    def visit_Lambda(self, node):
        for default in node.args.defaults + [d for d in node.args.kw_defaults if d]:
            self.visit(default)
        a = node.args
        names = {x.arg for x in a.posonlyargs + a.args + a.kwonlyargs}
        names |= {x.arg for x in (a.vararg, a.kwarg) if x}
        self.local.append(names); self.visit(node.body); self.local.pop()
    def comprehension(self, node, parts):
        first = node.generators[0]
        self.visit(first.iter)
        names = {n.id for g in node.generators for n in ast.walk(g.target) if isinstance(n, ast.Name)}
        self.local.append(names)
        for i, g in enumerate(node.generators):
            if i: self.visit(g.iter)
            for c in g.ifs: self.visit(c)
        for p in parts: self.visit(p)
        self.local.pop()
    def visit_ListComp(self, node): self.comprehension(node, [node.elt])
    visit_SetComp = visit_GeneratorExp = visit_ListComp
    def visit_DictComp(self, node): self.comprehension(node, [node.key, node.value])

def targets_of(node, out, reads):
    if isinstance(node, (ast.Tuple, ast.List)):
        for e in node.elts: targets_of(e, out, reads)
    elif isinstance(node, ast.Starred): targets_of(node.value, out, reads)
    elif isinstance(node, ast.Name): out.append(node.id)
    elif isinstance(node, ast.Attribute):
        name = dotted(node)
        if name: out.append(name)
        else: reads.visit(node.value)
    elif isinstance(node, ast.Subscript):
        base = dotted(node.value) if isinstance(node.value, (ast.Name, ast.Attribute)) else None
        if base: out.append(base); reads.use(base)
        else: reads.visit(node.value)
        reads.visit(node.slice)

def scan(source):
    tree = ast.parse(source)
    definitions = []; latest = {}; links = set()
    for statement in tree.body:
        reads = Reads(); targets = []
        if isinstance(statement, ast.Assign):
            for t in statement.targets: targets_of(t, targets, reads)
            reads.visit(statement.value)
        elif isinstance(statement, ast.AugAssign):
            targets_of(statement.target, targets, reads)
            reads.names += [n for n in targets if n not in reads.names]
            reads.visit(statement.value)
        elif isinstance(statement, ast.AnnAssign) and statement.value is not None:
            targets_of(statement.target, targets, reads)
            reads.visit(statement.annotation); reads.visit(statement.value)
        elif isinstance(statement, ast.Expr):
            reads.visit(statement.value)
        else:
            continue
        every = reads.names + targets
        if any(n.startswith("tr.") for n in every):
            continue
        named = len(targets) - 1 if targets else len(reads.bound) - 1
        targets = targets + reads.bound
        if not targets: continue
        user = len(definitions) + named
        named = targets[named]
        for name in reads.names:
            parts = name.split(".")
            for end in range(len(parts), 0, -1):
                found = latest.get(".".join(parts[:end]))
                if found is not None and (found, user) not in links:
                    links.add((found, user)); definitions[found][1].append(named)
        for t in targets:
            latest[t] = len(definitions); definitions.append((t, []))
    return definitions

def text(definitions):
    return "".join(f"{name}: {' '.join(users)}\n" for name, users in definitions)

def depend_text(path):
    with open(path, encoding="utf-8") as source:
        return text(scan(source.read()))

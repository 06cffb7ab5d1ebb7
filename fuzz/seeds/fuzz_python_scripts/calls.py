print(tr.job(f'{1+1}'), tr.job(r'a\b'), tr.job(u'x'))
print(tr.run.get(f'B{2}'))
tr.gen.load(df.head(3), 'a b', C:\x)  # it's
x = f"{d["#"]:{'#'}}" + F'''{'''
'''}'''
